// One small explanatory line under a control: the hint in the quiet ink, followed, when there is
// one, by a strong part in "text1" semibold with nothing put between them (the owner writes any
// space). 11 pt with tracking 0.2 and equal-width digits, 4 below whatever is above it, wrapping
// onto as many lines as it needs. Plain text only: the words are the owner's.
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QWidget>

#include <optional>

class DefaultsStore;
class QTextLayout;

class RailHint : public QWidget {
    Q_OBJECT

public:
    static constexpr double size = 11;
    static constexpr double tracking = 0.2;
    static constexpr double topPadding = 4;

    RailHint(const QString& text, std::optional<QString> strong, DefaultsStore& store, QWidget* parent = nullptr);

    void setHint(const QString& text, std::optional<QString> strong);
    const QString& text() const { return m_text; }
    const std::optional<QString>& strong() const { return m_strong; }
    UIFont font(Tokens::FontWeight weight = Tokens::FontWeight::regular) const;
    // How many lines the hint takes at `width`.
    int lineCountFor(double width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the run out at the fonts' magnified size; the caller scales back by the magnification.
    void layOut(QTextLayout& layout, double width, const QColor& quiet, const QColor& strong) const;

    QString m_text;
    std::optional<QString> m_strong;
    DefaultsStore& m_store;
};

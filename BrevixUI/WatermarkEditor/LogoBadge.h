// The small tag before a logo's name saying what kind of data the mark keeps ("PDF", "SVG",
// "PNG"): 11 pt semibold in "text2", 6 of padding left and right, 20 high, on a "well" plate of
// radius 4. The size follows the text scale; the height stays 20. Spoken as its text.
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QWidget>

class DefaultsStore;

class LogoBadge : public QWidget {
    Q_OBJECT

public:
    static constexpr double textSize = 11;
    static constexpr double sidePadding = 6;
    static constexpr int badgeHeight = 20;
    static constexpr double radius = 4;

    LogoBadge(const QString& text, DefaultsStore& store, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    UIFont font() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    DefaultsStore& m_store;
};

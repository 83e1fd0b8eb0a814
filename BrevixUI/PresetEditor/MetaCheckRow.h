// A check box whose label carries its own explanation: our own square, filled with the success
// green and ticked in white when on, outlined when off; beside it the label (13, medium, "text1")
// over the explanation (11, "text2"), with 12 above and below. A click anywhere on it or Space
// toggles it; it is one Tab stop, named by its label and described by its explanation. It keeps
// no value of its own beyond what its owner set: a flip calls the owner's setter.
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QCheckBox>
#include <QRectF>

#include <functional>

class DefaultsStore;

class MetaCheckRow : public QCheckBox {
    Q_OBJECT

public:
    static constexpr int gap = 12;      // above and below
    static constexpr int boxSize = 16;
    static constexpr int ringRoom = 3;  // the focus ring around the box
    static constexpr int textGap = 8;   // box to texts
    static constexpr const char* exemption = "the checkbox draws its own explanation beside it";

    // Where everything goes at a width, from the texts' fonts.
    struct Layout
    {
        QRectF box;
        QPointF labelTopLeft;
        QPointF detailTopLeft;
        QStringList detailLines;
        double textWidth = 0;
        double height = 0;
    };
    static Layout layout(const UIFont& labelFont, const UIFont& detailFont, const QString& detail, double width);

    MetaCheckRow(const QString& label, const QString& detail, bool isOn, std::function<void(bool)> setOn,
                 DefaultsStore& store, QWidget* parent = nullptr);

    const QString& label() const { return m_label; }
    const QString& detail() const { return m_detail; }
    // The owner's value, shown without calling the setter back.
    void setOn(bool on);
    UIFont labelFont() const;
    UIFont detailFont() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString m_label;
    QString m_detail;
    std::function<void(bool)> m_setOn;
    DefaultsStore& m_store;
    bool m_quiet = false;
};

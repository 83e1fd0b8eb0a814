// The hover tip's bubble: the tip text (11 px caption on its 14 px line, both scaled by the text
// scale, white, at most two lines of at most 260 px, cut after the second) and the shortcut 8 px
// after it at 0.55 white, padded 6 px above and below and 12 px left and right, with 11 px more
// on the side of the beak. Its colours are fixed: the same in light and dark and with every accent.
#pragma once

#include "DesignKit/Look/PopoverBubble.h"
#include "DesignKit/Look/UIFont.h"

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <optional>

struct TipBubbleLayout
{
    static constexpr double captionSize = 11;
    static constexpr double captionLine = 14;
    static constexpr double tracking = 0.2;
    static constexpr double maxTextWidth = 260;
    static constexpr double shortcutGap = 8;
    static constexpr double paddingVertical = 6;
    static constexpr double paddingHorizontal = 12;
    static constexpr double beakSide = 11;
    static constexpr double radius = 12;
    static constexpr QSizeF beak{24, 11};

    static QColor fill() { return QColor::fromRgbF(0.13f, 0.13f, 0.14f); }

    UIFont font{captionSize};
    double lineHeight = captionLine;
    QStringList lines;            // one or two
    double textWidth = 0;         // the widest line
    std::optional<QString> shortcut;
    double shortcutWidth = 0;

    // `textScalePercent` as the text scale gives it (100 to 200).
    static TipBubbleLayout make(const QString& text, const std::optional<QString>& shortcut, double textScalePercent);

    // The bubble with its padding and the beak's room: its ideal size.
    QSizeF size() const;
    // The baseline of line `index` below the row's top.
    double baseline(int index) const;
};

// Paints a bubble at (margin, margin) in a widget that leaves `margin` all round for the shadows.
class TipBubbleView : public QWidget {
public:
    static constexpr int shadowMargin = 20;

    explicit TipBubbleView(QWidget* parent = nullptr, int margin = shadowMargin);

    void setBubble(TipBubbleLayout layout, PopoverBubble::Edge pointing, std::optional<double> beakX);
    const TipBubbleLayout& layout() const { return m_layout; }
    PopoverBubble::Edge pointing() const { return m_pointing; }
    std::optional<double> beakX() const { return m_beakX; }
    int margin() const { return m_margin; }
    // The bubble's rectangle in the widget.
    QRectF bubbleRect() const;
    PopoverBubble shape() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shadow(double opacity, double blur, double dy, double ratio) const;

    TipBubbleLayout m_layout;
    PopoverBubble::Edge m_pointing = PopoverBubble::Edge::bottom;
    std::optional<double> m_beakX;
    int m_margin;
};

/*
 * Turns the text-scale factor into sizes and fonts, and measures or draws text with them. Sizes
 * built on max(1, scale) grow with larger text but hold their 100 % value below it. Colours are
 * read from the widget's environment at each call, so nothing is cached here.
 */
#include "BrevixUI/ActivityPanel/ActivityStyle.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ActivityStyle {

double thumbSideAt(double scale)
{
    return std::round(thumbSide * std::max(1.0, scale));
}

int thumbPixelsAt(double scale)
{
    return int(2 * thumbSideAt(scale));
}

double headerGapAt(double scale)
{
    return 8 * std::max(1.0, scale);
}

double nameLeftAt(double scale)
{
    // The dot shrinks below 100 % but the gap does not: scale 1.5 gives 16 + 12 + 12 = 40, scale
    // 0.5 gives 16 + 4 + 8 = 28.
    return 16 + 2 * dotRadius * scale + headerGapAt(scale);
}

QColor ink(const QWidget* widget, const QString& token)
{
    return DesignEnvironment::values(widget).colors()(token);
}

QColor accentInk(const QWidget* widget)
{
    const EnvironmentValues env = DesignEnvironment::values(widget);
    return env.designKitTheme.accentInk(env.isDark());
}

double scaleOf(const DefaultsStore& store)
{
    return TextScale::factor(store);
}

UIFont styleFont(double size, double scale, Weight weight, bool mono, double tracking)
{
    return UIFont(size * scale, weight, mono, tracking * scale);
}

double ringSideFor(double scale, double most)
{
    const UIFont figure = styleFont(22, scale, Weight::semibold, true);
    const UIFont caption = styleFont(11, scale);
    const double block = figure.height() + 2 + caption.height();
    // Both lines at their widest, the caption's being the one of an empty ring.
    const double widest = std::max(figure.advance(QStringLiteral("\u221288%")), caption.advance(QStringLiteral("Nothing saved yet")));
    // The block's diagonal is the diameter of the smallest circle around it: 120 by 50 gives 130,
    // so inner is 138 and the side 156 with the stroke on both edges.
    const double inner = std::hypot(widest, block) + 2 * 4;
    // The upper bound is raised to ringSide because std::clamp is undefined when its low bound
    // exceeds its high one.
    return std::clamp(std::ceil(inner + 2 * ringLine), ringSide, std::max(ringSide, most));
}

void drawLine(QPainter& painter, const UIFont& face, double x, double top, double height, const QString& text)
{
    face.draw(painter, QPointF(x, top + (height - face.height()) / 2 + face.ascent()), text);
}

// Lays the text out in units enlarged by the face's magnification, then divides both the drawing
// and the returned height by it. Without a painter it only measures.
double wrapped(const UIFont& face, const QString& text, double lineWidth, QPainter* painter, QPointF at)
{
    QTextLayout layout(text, face.widgetFont());
    QFont exact = face.loadedFont();
    layout.setFont(exact);
    const double magnify = face.magnification();
    layout.beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth * magnify);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    if (painter) {
        painter->save();
        painter->translate(at);
        painter->scale(1 / magnify, 1 / magnify);
        layout.draw(painter, QPointF(0, 0));
        painter->restore();
    }
    return y / magnify;
}

}

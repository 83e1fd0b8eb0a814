// Text that wraps: the caller's text broken into lines no wider than a width, in the interface
// font at its exact size, each line at the leading edge or centred. Nothing is shortened: a
// long text takes as many lines as it needs, and a word wider than the width is broken inside.
// An empty text is still one (empty) line, so it keeps its place in a stack. Measuring needs the
// application's fonts; main thread.
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

class QPainter;

struct TextBlock
{
    struct Line
    {
        QString text;
        double x = 0;        // from the block's left edge
        double baseline = 0; // from the block's top
        double width = 0;
    };

    UIFont font{13};
    double width = 0; // the width the lines were broken to
    QList<Line> lines;
    double height = 0;

    // The widest line's width.
    double usedWidth() const;
    void paint(QPainter& painter, QPointF topLeft, const QColor& color) const;

    static TextBlock layout(const UIFont& font, const QString& text, double width, bool centred);
};

/*
 * Collects entries in one shared log between open() and close(). The add functions return without
 * building an entry while it is closed; otherwise entryOf() maps the painter's coordinates to the
 * device's, so entries drawn under different transforms can be compared.
 */
#include "DesignKit/Look/PaintedTextLog.h"

#include <QPaintEngine>
#include <QPainter>

#include <utility>

namespace {

struct Log
{
    bool open = false;
    QList<PaintedText> texts;
};

Log& log()
{
    static Log instance;
    return instance;
}

}

namespace PaintedTextLog {

void open()
{
    log().open = true;
    // Opening again drops whatever an earlier run gathered without closing.
    log().texts.clear();
}

QList<PaintedText> close()
{
    log().open = false;
    return std::exchange(log().texts, {});
}

bool isOpen()
{
    return log().open;
}

namespace {

PaintedText entryOf(const QPainter& painter, const QString& text, const QRectF& ink, double pixelSize)
{
    PaintedText entry;
    entry.text = text;
    entry.ink = painter.deviceTransform().mapRect(ink);
    entry.pixelSize = pixelSize;
    // Kept as a bare address to tell devices apart; nothing here reads through it.
    entry.device = painter.device();
    // The widget's area is the engine's system clip while it paints; a clip of the painter's own
    // narrows it.
    const QPaintEngine* engine = painter.paintEngine();
    // An empty system clip means that the engine sets no limit, so the whole device counts as
    // room.
    QRectF room = engine && !engine->systemClip().isEmpty() ? QRectF(engine->systemClip().boundingRect())
                                                            : QRectF(0, 0, painter.device()->width(), painter.device()->height());
    if (painter.hasClipping())
        room &= painter.deviceTransform().mapRect(painter.clipBoundingRect());
    entry.room = room;
    return entry;
}

}

void add(const QPainter& painter, const QString& text, const QRectF& ink, double pixelSize)
{
    if (log().open)
        log().texts.append(entryOf(painter, text, ink, pixelSize));
}

void addGlyph(const QPainter& painter, const QString& name, const QRectF& square)
{
    if (!log().open)
        return;
    PaintedText entry = entryOf(painter, name, square, square.width());
    entry.glyph = true;
    log().texts.append(entry);
}

}

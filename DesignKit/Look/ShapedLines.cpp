#include "DesignKit/Look/ShapedLines.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QThread>

#include <memory>
#include <utility>

namespace {

// Qt's own line width for a text that does not wrap.
constexpr qreal unwrappedWidth = 0x01000000;

const QTextLayout* keptLine(const QFont& font, const QString& text)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return nullptr;
    constexpr qsizetype keptLines = 512;
    // Never destroyed: at exit the lines would let go of their font engines after the toolkit's
    // font cache had gone.
    static auto* lines = new QHash<std::pair<QFont, QString>, std::shared_ptr<QTextLayout>>;
    const std::pair<QFont, QString> key{font, text};
    if (const auto found = lines->constFind(key); found != lines->cend())
        return found->get();
    if (lines->size() >= keptLines)
        lines->clear();
    auto layout = std::make_shared<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true); // else the glyphs go with the layout pass, and each drawing shapes again
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(unwrappedWidth);
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return lines->insert(key, std::move(layout))->get();
}

} // namespace

namespace ShapedLines {

void drawAtOrigin(QPainter& painter, const QString& text)
{
    const QTextLayout* layout = keptLine(painter.font(), text);
    if (!layout) {
        painter.drawText(QPointF(0, 0), text);
        return;
    }
    if (layout->lineCount() > 0)
        layout->draw(&painter, QPointF(0, -layout->lineAt(0).ascent()));
}

void drawCentred(QPainter& painter, const QRectF& rect, const QString& text)
{
    const QTextLayout* layout = text.isEmpty() ? nullptr : keptLine(painter.font(), text);
    if (!layout || layout->lineCount() != 1) {
        painter.drawText(rect, Qt::AlignCenter, text);
        return;
    }
    // The toolkit's arithmetic for a centred line: the block centred by the line's exact height
    // and natural width, the line by its advance, clipped to the rectangle when it overflows.
    const QTextLine line = layout->lineAt(0);
    const qreal height = line.ascent() + line.descent();
    const qreal yOffset = (rect.height() - height) / 2;
    const QRectF bounds(rect.x() + (rect.width() - line.naturalTextWidth()) / 2, rect.y() + yOffset,
                        line.naturalTextWidth(), height);
    const bool clips = !rect.contains(bounds);
    if (clips) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(rect.x() + (rect.width() - line.horizontalAdvance()) / 2, rect.y() + yOffset));
    if (clips)
        painter.restore();
}

} // namespace ShapedLines

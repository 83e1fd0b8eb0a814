/*
 * Draws two pictures on either side of a movable divider and turns mouse drags and accessible
 * adjustments into divider moves. A change takes the layout before it, alters m_divider, then
 * repaints only what differs between the old and the new layout. Layouts are not stored:
 * currentLayout() works one out from the widget's size and the divider, so painting, hit testing
 * and repaint regions agree. m_pressX marks a drag in progress and goes with the divider's held
 * state and the override cursor; release() ends all three together.
 */
#include "BrevixUI/SplitPreview/SplitPreviewCanvasView.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/SplitPreview/SplitPreviewCanvasAccessible.h"
#include "BrevixUI/SplitPreview/SplitPreviewPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

SplitPreviewCanvasView::SplitPreviewCanvasView(DefaultsStore& store, double initialFraction, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_divider(initialFraction)
{
    SplitPreviewCanvasAccessible::install();
    setObjectName(QStringLiteral("split.canvas"));
    // Without tracking, Qt sends moves only while a button is down, and updatePointer() would not
    // run on a plain hover.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

SplitPreviewCanvasView::~SplitPreviewCanvasView()
{
    // The override cursor belongs to the whole application, so a canvas destroyed in mid-drag
    // would leave the closed hand behind.
    release();
}

void SplitPreviewCanvasView::setInputs(const Inputs& inputs, bool repaints)
{
    // The divider is left alone, so a drag carries on when new pictures arrive.
    m_in = inputs;
    if (repaints)
        update();
}

QRegion SplitPreviewCanvasView::fixedRegion() const
{
    const SplitPreviewCanvas::Layout l = currentLayout();
    // With the same layout as before and after, the changed region is just the line and handle
    // where they stand now.
    QRegion fixed = SplitPreviewCanvas::changedBy(l, l);
    if (m_in.showsTags) {
        const UIFont font = SplitPreviewPaint::tagFont(SplitPreviewPaint::textSizes(m_store).tag);
        for (const auto& [word, plate] : tags(font))
            fixed += plate.toAlignedRect();
    }
    return fixed;
}

QList<std::pair<QString, QRectF>> SplitPreviewCanvasView::tags(const UIFont& font) const
{
    // Each plate 32 pt in from the top and from its side: the canvas's 16 and the tag's own 16.
    const double inset = 2 * SplitPreviewCanvas::tagInset;
    const QString original = QStringLiteral("Original").toUpper();
    const QString compressed = QStringLiteral("Compressed").toUpper();
    // On a canvas 800 wide the two plates are given x = 32 and x = 768.
    return {{original, SplitPreviewPaint::tagPlate(font, original, QPointF(inset, inset), false)},
        {compressed, SplitPreviewPaint::tagPlate(font, compressed, QPointF(width() - inset, inset), true)}};
}

SplitPreviewCanvas::Layout SplitPreviewCanvasView::currentLayout() const
{
    return SplitPreviewCanvas::layout(size(), m_divider.fraction(), m_divider.isHeld());
}

void SplitPreviewCanvasView::repaintDivider(const SplitPreviewCanvas::Layout& before)
{
    // Only the band the divider crossed and its handles: the rest of the canvas is unchanged.
    update(SplitPreviewCanvas::changedBy(before, currentLayout()));
}

void SplitPreviewCanvasView::adjust(bool increment)
{
    const SplitPreviewCanvas::Layout before = currentLayout();
    m_divider.adjust(increment);
    repaintDivider(before);
    emit dividerMoved();
    // Made after the move, so the event carries the new value.
    QAccessibleValueChangeEvent event(this, m_divider.accessibleValue());
    QAccessible::updateAccessibility(&event);
}

void SplitPreviewCanvasView::paintPane(QPainter& painter, ZoomedPicturePainter& pictures, const QImage& image, bool dark)
{
    if (m_in.letterbox)
        painter.fillRect(rect(), BrevixTokens::color(QStringLiteral("photoMat"), dark));
    // Both panes take the compressed picture's size, so the same detail meets at the divider even
    // if the original has other pixel dimensions. With no compressed picture there is no size to
    // impose.
    const std::optional<QSizeF> geometry = m_in.compressed.isNull() ? std::nullopt : std::optional<QSizeF>(m_in.compressed.size());
    pictures.paint(painter, image, m_in.zoom, size(), m_in.displayScale, geometry);
}

void SplitPreviewCanvasView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const bool dark = DesignEnvironment::values(this).isDark();
    const SplitPreviewCanvas::Layout l = currentLayout();
    const SplitPreviewPaint::TextSizes sizes = SplitPreviewPaint::textSizes(m_store);
    const UIFont font = SplitPreviewPaint::tagFont(sizes.tag);
    const QList<std::pair<QString, QRectF>> plates = m_in.showsTags ? tags(font) : QList<std::pair<QString, QRectF>>();
    const QColor tagFill = BrevixTokens::color(QStringLiteral("onMedia"), dark);
    const QRectF lineArea = SplitPreviewPaint::dividerLineArea(l.line);
    const QRectF handleArea = SplitPreviewPaint::handleArea(l.handle, l.handleScale);
    // Left of the divider the original, right of it the compressed picture, each drawn only
    // where it shows, so the pictures are drawn once over the canvas and a divider step redraws
    // a strip.
    const QRect originalSide = QRectF(0, 0, l.x, height()).toAlignedRect();
    // The first pixel column of the compressed side. With l.x = 400.3 the aligned rectangle covers
    // columns 0 to 400, so split is 401 and the two sides neither overlap nor leave a gap.
    const int split = originalSide.isEmpty() ? 0 : originalSide.right() + 1;
    // Rectangle by rectangle of what needs painting, each under a plain rectangular clip: under
    // a clip of many rectangles the painter blends pictures and translucent layers span by span,
    // handing the spans to other threads, and the hand-offs cost more than the drawing.
    for (const QRect& piece : event->region()) {
        // QRect's right edge is inclusive, hence split - 1. A piece wholly on one side leaves the
        // other rectangle empty: with split 401, a piece from 500 to 599 gets an original part
        // ending at 400, left of its own start, which is skipped.
        QRect original = piece;
        original.setRight(std::min(piece.right(), split - 1));
        QRect compressed = piece;
        compressed.setLeft(std::max(piece.left(), split));
        if (!original.isEmpty()) {
            painter.setClipRect(original);
            paintPane(painter, m_originalPainter, m_in.original, dark);
        }
        if (!compressed.isEmpty() && !l.compressedClip.isEmpty()) {
            painter.setClipRect(compressed);
            paintPane(painter, m_compressedPainter, m_in.compressed, dark);
        }
        // The line, handle and tags may cross the split, so the clip widens again to the whole
        // piece before they are drawn over the pictures.
        painter.setClipRect(piece);
        if (lineArea.intersects(piece))
            m_lineSprite.paint(
                painter, lineArea, QString(), [&](QPainter& p) { SplitPreviewPaint::paintDividerLine(p, l.line); });
        if (handleArea.intersects(piece)) {
            // The string holds the values the drawing depends on besides its area; 17 significant
            // digits keep any two different doubles apart.
            m_handleSprite.paint(painter, handleArea, QString::number(l.handleScale, 'g', 17) + u' ' + QString::number(sizes.chevron, 'g', 17),
                [&](QPainter& p) { SplitPreviewPaint::paintHandle(p, l.handle, l.handleScale, sizes.chevron); });
        }
        for (const auto& [word, plate] : plates) {
            if (plate.intersects(piece))
                SplitPreviewPaint::paintTag(painter, font, word, plate, tagFill);
        }
    }
}

void SplitPreviewCanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !currentLayout().inGrip(event->position())) {
        event->ignore(); // the stage's click, drag or pinch
        return;
    }
    m_pressX = event->position().x();
    const SplitPreviewCanvas::Layout before = currentLayout();
    // A translation of zero starts the hold without moving the divider. The layout was taken
    // before it, so the repaint covers the handle both at rest and enlarged.
    m_divider.dragChanged(0, width());
    // Qt stacks override cursors, so the flag keeps each push matched by one restore.
    if (!m_overridesCursor) {
        QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
        m_overridesCursor = true;
    }
    repaintDivider(before);
    emit dividerMoved();
}

void SplitPreviewCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressX) {
        updatePointer(event->position());
        event->ignore();
        return;
    }
    const SplitPreviewCanvas::Layout before = currentLayout();
    // Measured from the press and not from the last move: a press at 416 and a pointer at 456 give
    // 40, whatever came between.
    m_divider.dragChanged(event->position().x() - *m_pressX, width());
    repaintDivider(before);
    emit dividerMoved();
}

void SplitPreviewCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressX) {
        event->ignore();
        return;
    }
    // Taken while the divider is still held, so the repaint also clears the rim of the enlarged
    // handle.
    const SplitPreviewCanvas::Layout before = currentLayout();
    release();
    // Comes after release(), since an override cursor would hide whatever pointer is set here.
    updatePointer(event->position());
    repaintDivider(before);
}

void SplitPreviewCanvasView::release()
{
    m_pressX.reset();
    m_divider.dragEnded();
    if (m_overridesCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_overridesCursor = false;
    }
}

void SplitPreviewCanvasView::updatePointer(QPointF at)
{
    // Over a grip the open hand; elsewhere the stage's own pointer.
    if (currentLayout().inGrip(at))
        PointerCursor::attach(this, QCursor(Qt::OpenHandCursor));
    else if (PointerCursor* claim = PointerCursor::of(this))
        claim->setCursor(std::nullopt);
}

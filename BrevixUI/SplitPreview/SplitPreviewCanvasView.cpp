#include "BrevixUI/SplitPreview/SplitPreviewCanvasView.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/SplitPreview/SplitPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

class CanvasAccessible : public QAccessibleWidget
{
public:
    explicit CanvasAccessible(SplitPreviewCanvasView* canvas) : QAccessibleWidget(canvas, QAccessible::Slider) {}

    SplitPreviewCanvasView* canvas() const { return static_cast<SplitPreviewCanvasView*>(widget()); }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return SplitCanvas::accessibleName;
        if (t == QAccessible::Value)
            return canvas()->divider().accessibleValue();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    QString localizedActionDescription(const QString& name) const override { return name; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        if (name == increaseAction())
            canvas()->adjust(true);
        else if (name == decreaseAction())
            canvas()->adjust(false);
    }
};

QAccessibleInterface* canvasFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("SplitPreviewCanvasView") && object && object->isWidgetType())
        return new CanvasAccessible(static_cast<SplitPreviewCanvasView*>(object));
    return nullptr;
}

}

SplitPreviewCanvasView::SplitPreviewCanvasView(DefaultsStore& store, double initialFraction, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_divider(initialFraction)
{
    static const bool installed = [] {
        QAccessible::installFactory(canvasFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("split.canvas"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

SplitPreviewCanvasView::~SplitPreviewCanvasView()
{
    release();
}

void SplitPreviewCanvasView::setInputs(const Inputs& inputs)
{
    m_in = inputs;
    update();
}

SplitCanvas::Layout SplitPreviewCanvasView::currentLayout() const
{
    return SplitCanvas::layout(size(), m_divider.fraction(), m_divider.isHeld());
}

void SplitPreviewCanvasView::adjust(bool increment)
{
    m_divider.adjust(increment);
    update();
    emit dividerMoved();
    QAccessibleValueChangeEvent event(this, m_divider.accessibleValue());
    QAccessible::updateAccessibility(&event);
}

void SplitPreviewCanvasView::paintPane(QPainter& painter, ZoomedPicturePainter& pictures, const QImage& image, bool dark)
{
    if (m_in.letterbox)
        painter.fillRect(rect(), BrevixTokens::color(QStringLiteral("photoMat"), dark));
    const std::optional<QSizeF> geometry = m_in.compressed.isNull() ? std::nullopt : std::optional<QSizeF>(m_in.compressed.size());
    pictures.paint(painter, image, m_in.zoom, size(), m_in.displayScale, geometry);
}

void SplitPreviewCanvasView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool dark = DesignEnvironment::values(this).isDark();
    const SplitCanvas::Layout l = currentLayout();
    painter.save();
    painter.setClipRect(rect());
    paintPane(painter, m_originalPainter, m_in.original, dark);
    painter.restore();
    if (!l.compressedClip.isEmpty()) {
        painter.save();
        painter.setClipRect(l.compressedClip);
        paintPane(painter, m_compressedPainter, m_in.compressed, dark);
        painter.restore();
    }
    // The line: a faint tight shadow and a wide soft one under the white.
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int i = 6; i >= 1; --i)
        painter.fillRect(l.line.adjusted(-i, 0, i, 0), Opacity::black(0.28 / 6 * (7 - i) / 3.5));
    painter.fillRect(l.line.adjusted(-0.5, 0, 0.5, 0), Opacity::black(0.18));
    painter.fillRect(l.line, Qt::white);
    painter.restore();
    const SplitPaint::TextSizes sizes = SplitPaint::textSizes(m_store);
    SplitPaint::paintHandle(painter, l.handle, l.handleScale, sizes.chevron);
    if (m_in.showsTags) {
        const UIFont font = SplitPaint::tagFont(sizes.tag);
        const QColor plate = BrevixTokens::color(QStringLiteral("onMedia"), dark);
        const QString original = QStringLiteral("Original").toUpper();
        const QString compressed = QStringLiteral("Compressed").toUpper();
        const double inset = 2 * SplitCanvas::tagInset;
        SplitPaint::paintTag(painter, font, original, SplitPaint::tagPlate(font, original, QPointF(inset, inset), false), plate);
        SplitPaint::paintTag(painter, font, compressed,
            SplitPaint::tagPlate(font, compressed, QPointF(width() - inset, inset), true), plate);
    }
}

void SplitPreviewCanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !currentLayout().inGrip(event->position())) {
        event->ignore(); // the stage's click, drag or pinch
        return;
    }
    m_pressX = event->position().x();
    m_divider.dragChanged(0, width());
    if (!m_overridesCursor) {
        QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
        m_overridesCursor = true;
    }
    update();
    emit dividerMoved();
}

void SplitPreviewCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressX) {
        updatePointer(event->position());
        event->ignore();
        return;
    }
    m_divider.dragChanged(event->position().x() - *m_pressX, width());
    update();
    emit dividerMoved();
}

void SplitPreviewCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressX) {
        event->ignore();
        return;
    }
    release();
    updatePointer(event->position());
    update();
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

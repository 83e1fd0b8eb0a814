/*
 * Presents the before/after canvas to QAccessible as a single slider, with its value read from the
 * canvas's divider and its two actions passed on to the canvas. install() registers the factory,
 * which Qt then asks for an interface by class name and object.
 */
#include "BrevixUI/SplitPreview/SplitPreviewCanvasAccessible.h"

#include "BrevixUI/SplitPreview/SplitPreviewCanvasView.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class CanvasAccessible : public QAccessibleWidget
{
public:
    explicit CanvasAccessible(SplitPreviewCanvasView* canvas) : QAccessibleWidget(canvas, QAccessible::Slider) {}

    SplitPreviewCanvasView* canvas() const { return static_cast<SplitPreviewCanvasView*>(widget()); }

    // The canvas is one control to assistive technology, so no child widgets are reported.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return SplitPreviewCanvas::accessibleName;
        // Read from the divider on each request, so the value is current after a drag or an
        // adjustment.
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

}

QAccessibleInterface* SplitPreviewCanvasAccessible::factory(const QString& className, QObject* object)
{
    // The class name must match before the static_cast. For other objects the null result lets Qt
    // go on looking for another interface.
    if (className == QLatin1String("SplitPreviewCanvasView") && object && object->isWidgetType())
        return new CanvasAccessible(static_cast<SplitPreviewCanvasView*>(object));
    return nullptr;
}

void SplitPreviewCanvasAccessible::install()
{
    // A static local is initialised once, so repeated calls to install() register the factory a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(&SplitPreviewCanvasAccessible::factory);
        return true;
    }();
    Q_UNUSED(installed);
}

#pragma once
// The before/after canvas to assistive technology: one slider, "Before and after", valued with
// the share of the width the compressed picture covers, whose increment moves the divider left
// and decrement right. Installed once as a factory for SplitPreviewCanvasView.

class QObject;
class QAccessibleInterface;
class QString;

namespace SplitPreviewCanvasAccessible {
void install();
QAccessibleInterface* factory(const QString& className, QObject* object);
}

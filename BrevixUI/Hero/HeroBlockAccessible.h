#pragma once
// The summary block to assistive technology: one element per line it shows (the eyebrow, the
// number, the explanation line), the progress bar "Compressing" valued "2 of 12 done", or in the
// picture state the number area alone, read as the picture line's accessibility text. The
// elements come from the block's plan. Installed once as a factory for HeroBlockView.

class QObject;
class QAccessibleInterface;
class QString;

namespace HeroBlockAccessible {
void install();
QAccessibleInterface* factory(const QString& className, QObject* object);
}

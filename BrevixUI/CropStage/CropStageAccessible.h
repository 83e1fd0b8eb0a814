#pragma once
// The crop stage to assistive technology: the stage with one element of its own, "Crop", over
// the frame, valued with the output size and the crop's position, with the named actions
// "Move Left", "Move Right", "Move Up" and "Move Down" and increment (tighter) and decrement
// (looser). Installed once as a factory for CropStageView.

class QObject;
class QAccessibleInterface;
class QString;

namespace CropStageAccessible {
void install();
QAccessibleInterface* factory(const QString& className, QObject* object);
}

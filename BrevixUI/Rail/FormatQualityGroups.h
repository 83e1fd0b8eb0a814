// The bodies of the rail's Format and Quality groups, for the batch ("format", "quality") and
// for the picture in view ("picture.format", "picture.quality"). Each follows the model itself.
#pragma once

#include <QString>

class AppModel;
class DefaultsStore;
class QWidget;

namespace FormatQualityGroups {

// The body for a group id, none for the other groups. `rail` keeps the size field's text and
// unit for as long as it lives, shared by the batch and the picture groups.
QWidget* body(const QString& id, AppModel& model, DefaultsStore& store, QWidget* rail);

}

// The "Compression" pane: when compression starts, and the application-wide defaults of the batch
// recipe (colour profile, JPEG colour detail and progressive scans, sharpening after a resize, PNG
// colour reduction, the metadata kept). Six groups: "When", "Colour", "JPEG", "Resizing", "PNG",
// "Metadata". Every control writes its key at once; the batch and the engine take the new values
// when the Settings window closes. An empty store reads as the recipe defaults read it.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class PrefsPane;
class SettingsWindow;

namespace CompressionPane {

struct PickerItem
{
    QString title;
    QString value; // the stored text
};

const QList<PickerItem>& profileItems();
const QList<PickerItem>& chromaItems();
const QList<PickerItem>& metadataItems();

// The item the stored text names; none for a text outside the list (nothing shown as chosen).
std::optional<int> indexOf(const QList<PickerItem>& items, const QString& stored);

void fill(SettingsWindow& window, PrefsPane& pane);

} // namespace CompressionPane

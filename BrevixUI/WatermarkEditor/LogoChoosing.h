// Choosing the picture a logo mark carries: the model's open panel, then the file read on a
// worker (a large picture would freeze the window for seconds on the main thread), and the
// result put into the edit as it is when the read ends: the logo's bytes, name and type only, so
// placement, size and switches stay. A file that cannot be used shows the content problem. The
// result is dropped when the editor closed meanwhile, or when a newer choice replaced it.
// Main thread.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"

#include <QFuture>
#include <QString>

#include <optional>

class AppModel;

namespace LogoChoosing {

// The action of "Choose a picture…" and "Change…". The future finishes once the chosen file has
// been read and its result handled (or dropped); it is cancelled at once when no editor is open
// or the panel was cancelled, and nothing changes then.
QFuture<void> choose(AppModel& model);

// Reads `path` for the open edit, as after a choice in the panel.
QFuture<void> load(AppModel& model, const QString& path);

// Puts a read logo into the open edit, or shows the refusal of `path` when nothing was read.
void apply(AppModel& model, const QString& path, const std::optional<Watermark::Logo>& logo);

// "photo.tif isn’t an image this app can open."
QString refusal(const QString& path);

}

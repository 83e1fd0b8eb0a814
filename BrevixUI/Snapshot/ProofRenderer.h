// The proof renderer: a widget drawn alone, never shown, at device pixel ratio 2 into a PNG, and
// the writer that puts one PNG per scene into the output folder with one progress line.
//
// Rendering gives the widget one layout pass and nothing else: no event-loop turn, timer or
// animation runs before capture, so only what a view shows on its first layout is in the picture.
// Writing replaces an earlier proof in one step, never leaving a half-written file under the
// scene's name. Main thread only.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

class QTextStream;
class QWidget;

namespace Snapshotter {

// The widget at width x height points, drawn into trunc(2 * width) x trunc(2 * height) pixels
// with the dark or light scheme set on it; none when the size is not a usable positive number or
// the picture does not encode.
std::optional<QByteArray> render(QWidget& view, bool dark, double width, double height);
// The same at the widget's size hint, each side at least 1 point.
std::optional<QByteArray> renderFitting(QWidget& view, bool dark);

// Writes `png` as folder/name.png and prints "wrote " + path on `out`; "write failed: " + path +
// the reason on `err` when the file cannot be written, and "render failed: " + name on `err`
// (touching no file) when there is no data. True when the file was written. Folders are not
// created here. The overload without streams prints to standard output and standard error.
bool write(const std::optional<QByteArray>& png, const QString& folder, const QString& name, QTextStream& out,
           QTextStream& err);
bool write(const std::optional<QByteArray>& png, const QString& folder, const QString& name);

// The picture as a PNG file at `path`, in one step; false (and nothing at `path`) on failure.
bool writePNG(const QImage& picture, const QString& path);

// The vertical strip x = W / 3, width W / 4 (integer divisions) at full height, at the
// picture's pixel ratio of 1.
QImage slice(const QImage& picture);

}

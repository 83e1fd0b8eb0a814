// The proof renderer: a widget drawn alone, never shown, at device pixel ratio 2 into a PNG, and
// the writer that puts one PNG per scene into the output folder with one progress line.
//
// Before it draws, the renderer lets the view settle: the application's event loop never runs in
// a snapshot run, yet views refresh their plans once per event-loop turn, activate layouts on
// posted requests and defer work with queued calls. So the renderer flushes pending plan
// refreshes, activates layouts and turns the event loop a bounded number of times (never
// sleeping) until a turn delivers nothing to the view. Timers that wait (animations, clocks) get
// no time: a proof shows each view's resting state.
// Writing replaces an earlier proof in one step, never leaving a half-written file under the
// scene's name. Main thread only.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

class QTextStream;
class QWidget;

namespace Snapshotter {

// The turns of the event loop a view gets to settle before it counts as never settling.
inline constexpr int settleTurns = 24;

// Lets the view finish its deferred work: pending plan refreshes flushed, layouts activated,
// posted events and zero-time timers delivered, turn after turn. True when a turn delivered
// nothing to the view and nothing is left pending within `turns`.
bool settle(QWidget& view, int turns = settleTurns);

// A proof or the reason there is none.
struct Proof
{
    std::optional<QByteArray> png;
    QString failure; // set when there is no picture
};

// The run's render of one scene: settled, drawn at `size` (or the fitting size), and refused when
// the view never settles or the picture is one flat colour or, for a view made of its children,
// only the view's own background with nothing its children drew, unless the scene says it may be
// flat.
Proof renderProof(QWidget& view, bool dark, std::optional<QSizeF> size, bool mayBeFlat = false);

// Why a drawn picture is no proof: one flat colour, or (given the view's picture without its
// children) nothing but that background. None when it shows something.
std::optional<QString> blankness(const QImage& picture, const QImage& backgroundOnly = QImage());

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
// The same for a proof: "render failed: " + name + ": " + the failure when there is no picture.
bool write(const Proof& proof, const QString& folder, const QString& name, QTextStream& out, QTextStream& err);

// How writing one proof ended: a failed write is the folder's (full, gone, not writable), which
// every later proof would meet too, unlike a scene that drew nothing. With `namesPixelSize` the
// progress line ends with the picture's pixel size: "wrote " + path + " (WIDTHxHEIGHT)".
enum class WriteOutcome { written, sceneFailed, folderFailed };
WriteOutcome writeProof(const Proof& proof, const QString& folder, const QString& name, QTextStream& out,
                        QTextStream& err, bool namesPixelSize = false);

// The picture as a PNG file at `path`, in one step; false (and nothing at `path`) on failure.
bool writePNG(const QImage& picture, const QString& path);

// The vertical strip x = W / 3, width W / 4 (integer divisions) at full height, at the
// picture's pixel ratio of 1.
QImage slice(const QImage& picture);

}

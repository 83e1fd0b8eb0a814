#pragma once
// `tessary --open FILE...`: what the desktop file's actions run. Hands the files to the running
// instance over the session bus; with none running, says so plainly and fails, since this build
// has no window of its own to open them in.

#include <QStringList>
#include <QTextStream>

#include <optional>

namespace OpenCommand {

// `files` as given (byte-exact). Problems go to `err`; answers the exit status: 0 handed over,
// 1 no instance or nothing acceptable, 2 no FILE.
int run(const QStringList& files, QTextStream& err);

// `files` as they travel to the running instance: absolute, and a name that is not UTF-8 as a
// "file:" URL with its bytes percent-encoded, which the instance decodes back to the same bytes.
QStringList sendable(const QStringList& files);

// Hands non-empty `files` to the running instance: its exit status (0 handed over, 1 refused, the
// reason on `err`), or none when no instance answered.
std::optional<int> handOver(const QStringList& files, QTextStream& err);

}

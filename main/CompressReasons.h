#pragma once
// Why `tessary compress` could not handle a file, in one sentence for its failure line: the file
// is missing, a folder, empty, too large or unreadable, or the picture inside is damaged, cut
// short, not a picture at all or beyond what the chosen format can hold.

#include "BrevixCore/Input/ShortcutRun.h"

#include <QString>

#include <QHash>

#include <mutex>
#include <optional>

namespace CompressReasons {

// Wraps the pipeline's encoder and remembers the last encode's failure, so that a file that ends
// among the unreadable ones can be explained afterwards.
class Recorder
{
public:
    explicit Recorder(ShortcutRun::Encoder inner = ShortcutRun::pipelineEncoder()) : m_inner(std::move(inner)) {}

    // Safe to call from several threads at once: files are compressed side by side.
    ShortcutRun::Encoder encoder();
    // Forgets what earlier files left behind.
    void reset();
    // The reason `path` gave nothing.
    QString reason(const QString& path) const;

private:
    ShortcutRun::Encoder m_inner;
    mutable std::mutex m_lock;
    QHash<QString, CodecError> m_failures; // the last failure of each file, by path
};

// The reason a file is not there to be read as a picture, or none when it can be opened.
std::optional<QString> fileProblem(const QString& path);

}

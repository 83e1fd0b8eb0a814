#pragma once
// The bytes of one picture source: a regular file read whole, or bytes handed over in memory.
// Only regular files are opened (FilePaths::openRegularFile: never a FIFO, device or folder).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class SourceBytes {
public:
    enum class OpenError { none, missing, notRegularFile, empty, tooLarge, unreadable };

    // The file read whole (at most ImageLimits::kMaxSourceBytes); nullptr with the reason otherwise.
    static std::shared_ptr<const SourceBytes> openFile(const QString& path, OpenError* error = nullptr);
    // At most the first `count` bytes of the file (fewer when it is shorter), for a look at its
    // headers; the same checks as openFile, and never the reuse of ReuseScope.
    static std::shared_ptr<const SourceBytes> openFileHead(const QString& path, qint64 count);
    static std::shared_ptr<const SourceBytes> fromData(const QByteArray& data);

    // While one is alive on a thread, openFile on that thread hands back the bytes it already read
    // for the same unchanged file (same path, device, inode, size and modification and change
    // times) instead of reading it again: adding a picture asks several questions of one file.
    // Scopes nest; the bytes are let go when the outermost one ends.
    class ReuseScope {
    public:
        ReuseScope();
        ~ReuseScope();
        // Whether one is alive on this thread.
        static bool active();
        ReuseScope(const ReuseScope&) = delete;
        ReuseScope& operator=(const ReuseScope&) = delete;
    };

    ~SourceBytes();
    SourceBytes(const SourceBytes&) = delete;
    SourceBytes& operator=(const SourceBytes&) = delete;

    const uchar* data() const { return m_data; }
    qint64 size() const { return m_size; }
    QByteArrayView view() const { return QByteArrayView(reinterpret_cast<const char*>(m_data), m_size); }
    QByteArrayView head(qint64 count) const { return view().first(qMin(count, m_size)); }

private:
    SourceBytes() = default;
    static std::shared_ptr<const SourceBytes> read(const QString& path, qint64 limit, OpenError* error);
    QByteArray m_owned;
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
};

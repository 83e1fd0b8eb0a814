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
    static std::shared_ptr<const SourceBytes> fromData(const QByteArray& data);

    ~SourceBytes();
    SourceBytes(const SourceBytes&) = delete;
    SourceBytes& operator=(const SourceBytes&) = delete;

    const uchar* data() const { return m_data; }
    qint64 size() const { return m_size; }
    QByteArrayView view() const { return QByteArrayView(reinterpret_cast<const char*>(m_data), m_size); }
    QByteArrayView head(qint64 count) const { return view().first(qMin(count, m_size)); }

private:
    SourceBytes() = default;
    QByteArray m_owned;
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
};

#include "Platform/ImageIO/SourceBytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// No byte zero and no two pages alike, so that a page written before or after its bytes were
// read would show.
QByteArray patterned(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(1 + (i * 7 + i / 4096) % 251);
    return bytes;
}

} // namespace

// A file is read in pieces whose pages are made present just before each piece is read.
TEST(SourceBytesReadTest, EveryByteIsTheFilesWhateverItsSizeAgainstThePiecesAndPages)
{
    constexpr qint64 page = 4096;
    constexpr qint64 piece = 256 << 10;
    struct Case
    {
        qint64 fileSize;
        qint64 head; // 0: the whole file
    };
    const Case cases[] = {
        {1, 0},
        {page - 1, 0},
        {page, 0},
        {page + 1, 0},
        {piece - 1, 0},
        {piece, 0},
        {piece + 1, 0},
        {3 * piece + page / 2 + 17, 0},
        {3 * piece + 17, piece + 1},
        {piece + 1, piece},
        {page + 1, 2 * piece},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << c.fileSize << " bytes, head " << c.head);
        const QString path = dir.filePath(QStringLiteral("f-%1.png").arg(c.fileSize));
        const QByteArray written = patterned(c.fileSize);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(written), c.fileSize);
        }
        const std::shared_ptr<const SourceBytes> read =
            c.head > 0 ? SourceBytes::openFileHead(path, c.head) : SourceBytes::openFile(path);
        ASSERT_NE(read, nullptr);
        const QByteArray expected = c.head > 0 ? written.first(std::min(c.head, c.fileSize)) : written;
        EXPECT_EQ(read->size(), expected.size());
        EXPECT_TRUE(read->view() == QByteArrayView(expected));
    }
}

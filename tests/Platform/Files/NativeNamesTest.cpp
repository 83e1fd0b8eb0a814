// Names that are bytes: every name the kernel gives goes back to it unchanged, and reads safely
// in a terminal.

#include "Platform/Files/FilePaths.h"
#include "Platform/Files/NativeNames.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/Files/WorkFolders.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(NativeNames, EveryByteSequenceGoesBackUnchanged)
{
    const std::pair<QByteArray, bool> names[] = { // the name, whether it is UTF-8
        {"plain.jpg", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\xB7.jpg", true}, // valid UTF-8 up to four bytes
        {"\xEF\xBB\xBF" "bom.jpg", true},                        // a leading U+FEFF is part of the name
        {"a\xFF\xFE" "b.jpg", false},                             // bytes that never start UTF-8
        {"a\xFF\xEF\xBB\xBF", false},                            // U+FEFF right after an escaped byte
        {"overlong\xC0\x80", false},                              // an overlong NUL
        {"surrogate\xED\xA0\x80", false},                         // an encoded surrogate
        {"cut\xE2\x82", false},                                   // a sequence cut short at the end
        {"cut\xE2\x82x", false},                                  // and in the middle
        {"above\xF4\x90\x80\x80", false},                         // above U+10FFFF
        {"\x80\xBF\xF5\xF8\xFF", false},                          // stray continuations and dead leads
    };
    for (const auto& [name, isUtf8] : names) {
        const QString text = NativeNames::decode(name);
        EXPECT_EQ(NativeNames::encode(text), name) << name.toHex().toStdString();
        EXPECT_EQ(NativeNames::holdsRawBytes(text), !isUtf8) << name.toHex().toStdString();
    }
    // Valid names decode to the same characters as Qt decodes them, so the rest of the system
    // sees ordinary text.
    EXPECT_EQ(NativeNames::decode(names[1].first), QString::fromUtf8(names[1].first));
    // A real character outside the basic plane is never taken for escaped bytes.
    EXPECT_FALSE(NativeNames::holdsRawBytes(QString::fromUtf8("\xF0\x9F\x93\xB7")));
}

TEST(NativeNames, PrintableQuotesOnlyWhatATerminalCannotShow)
{
    const std::pair<QByteArray, QString> cases[] = {
        {"plain name.jpg", QStringLiteral("plain name.jpg")},
        {"caf\xC3\xA9.jpg", QStringLiteral("caf\u00E9.jpg")},
        {"a\xFF\xFE.jpg", QStringLiteral("$'a\\xff\\xfe.jpg'")},
        {"two\nlines.jpg", QStringLiteral("$'two\\nlines.jpg'")},
        {"tab\tand 'quote'\x1B[31m", QStringLiteral("$'tab\\tand \\'quote\\'\\x1b[31m'")},
        {"back\\slash\r\xC2\x85", QStringLiteral("$'back\\\\slash\\r\\xc2\\x85'")}, // U+0085 is a control character
        {"caf\xC3\xA9\n", QStringLiteral("$'caf\u00E9\\n'")},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(NativeNames::printable(NativeNames::decode(name)), shown) << name.toHex().toStdString();
}

// The file operations reach a name that Qt's own conversions would turn into another, missing one.
TEST(NativeNames, FileOperationsReachNamesThatAreNotUtf8)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/work\xFF";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    ASSERT_EQ(::mkdir((folder + "/sub\xFE").constData(), 0700), 0);
    const QByteArray file = folder + "/sub\xFE/a\xFF\xFE.jpg";
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "bytes", 5), 5);
    ::close(fd);

    const QString path = NativeNames::decode(file);
    EXPECT_TRUE(FilePaths::isRegularFile(path));
    EXPECT_EQ(FilePaths::stamp(path).value_or(FilePaths::FileStamp{}).size, 5);
    EXPECT_EQ(FilePaths::entryNames(NativeNames::decode(folder + "/sub\xFE")), QStringList{NativeNames::decode("a\xFF\xFE.jpg")});
    EXPECT_TRUE(NativeNames::encode(FilePaths::canonicalPath(path)).endsWith("/work\xFF/sub\xFE/a\xFF\xFE.jpg"));
    const QString copy = NativeNames::decode(folder + "/copy\xFF.jpg");
    EXPECT_FALSE(SafeFileOps::copy(path, copy));
    EXPECT_EQ(::access((folder + "/copy\xFF.jpg").constData(), F_OK), 0);

    EXPECT_TRUE(WorkFolders::removeTree(NativeNames::decode(folder)));
    EXPECT_NE(::access(folder.constData(), F_OK), 0);
}

}

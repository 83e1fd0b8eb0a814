/*
 * Pins down how a list of dropped paths turns into a list of pictures. DroppedItems::resolve walks
 * folders, puts what it finds in order, follows file links to their targets, drops repeats and
 * reports the names it passed over. The tests that need files build a real directory tree with
 * Tree, hand its absolute paths to resolve and compare the images, subpaths, skipped and
 * foldersWalked fields of the result. List comparisons are exact in order as well as content. The
 * last test touches no disk and checks the ordering, pathOrderLess, by itself.
 */
#include "BrevixCore/Input/DroppedItems.h"
#include "Platform/Files/NativeNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary tree; every path is given relative to its root.
class Tree
{
public:
    // A temporary directory can itself lie behind a symbolic link, as /tmp does on macOS. With the
    // canonical root, expected paths can equal the link-resolved ones that resolve returns.
    Tree() { m_root = QFileInfo(m_dir.path()).canonicalFilePath(); }

    QString path(const QString& relative) const { return m_root + QLatin1Char('/') + relative; }
    QString file(const QString& relative)
    {
        // Creating the parents first lets a test ask for "Pics/2024/June/y.png" without making
        // each folder itself.
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile f(path(relative));
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot stand in a function that returns a QString.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // These bytes are no real image, yet files made here are expected among the images, so the
        // tests rely on names and not on content.
        f.write("bytes");
        return path(relative);
    }
    QString folder(const QString& relative)
    {
        QDir().mkpath(path(relative));
        return path(relative);
    }
    QString link(const QString& relative, const QString& target)
    {
        // The target may be missing: a symbolic link is created all the same, which is how the
        // tests get their broken links.
        QDir().mkpath(QFileInfo(path(relative)).path());
        EXPECT_TRUE(QFile::link(target, path(relative)));
        return path(relative);
    }

private:
    // Deletes the tree when the Tree goes out of scope, so its paths are good only within the test
    // that made them.
    QTemporaryDir m_dir;
    QString m_root;
};

TEST(DroppedItems, EmptyInputGivesEmptyResult)
{
    EXPECT_EQ(DroppedItems::resolve({}, true), DroppedItems::Resolved{});
}

TEST(DroppedItems, FolderPicturesComeSortedAcrossSubfoldersWithTheirSubpaths)
{
    Tree t;
    const QString pics = t.folder("Pics");
    const QString x = t.file("Pics/x.jpg");
    const QString y = t.file("Pics/2024/June/y.png");

    const DroppedItems::Resolved deep = DroppedItems::resolve({pics}, true);
    // Whole paths are compared, not depth: "2024/June/y.png" precedes "x.jpg" because "2" sorts
    // before "x".
    EXPECT_EQ(deep.images, QStringList({y, x}));
    // A picture lying directly in the dropped folder gets no entry at all, rather than an empty
    // one.
    EXPECT_EQ(deep.subpaths, (QHash<QString, QString>{{y, QStringLiteral("2024/June")}}));
    // Only the dropped folder counts, although the walk also went through 2024 and June.
    EXPECT_EQ(deep.foldersWalked, 1);
    EXPECT_TRUE(deep.skipped.isEmpty());

    const DroppedItems::Resolved flat = DroppedItems::resolve({pics}, false);
    EXPECT_EQ(flat.images, QStringList({x}));
    // With subfolders off, 2024 is left out without being reported as skipped.
    EXPECT_TRUE(flat.skipped.isEmpty());
    EXPECT_TRUE(flat.subpaths.isEmpty());
    EXPECT_EQ(flat.foldersWalked, 1);
}

// A name that is not UTF-8 stays the file's own: found in a folder, it leads back to those bytes.
TEST(DroppedItems, NamesThatAreNotUtf8ArriveByteForByte)
{
    Tree t;
    const QString pics = t.folder("Pics");
    // The bytes FF and FE never occur in UTF-8, so the name is put together as raw bytes and the
    // file is created with open instead of QFile.
    const QByteArray raw = QFile::encodeName(pics) + "/a\xFF\xFE.jpg";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);

    const DroppedItems::Resolved found = DroppedItems::resolve({pics}, true);
    // Fatal, because first() below needs a non-empty list.
    ASSERT_EQ(found.images.size(), 1);
    EXPECT_EQ(NativeNames::encode(found.images.first()), raw);
    EXPECT_EQ(DroppedItems::resolve({found.images.first()}, true).images, found.images) << "dropped on its own";
    ::unlink(raw.constData()); // QTemporaryDir cannot reach names that are not UTF-8
}

TEST(DroppedItems, EachPictureIsTakenOnceAndTheFirstOccurrenceWins)
{
    Tree t;
    const QString pics = t.folder("Pics");
    const QString a = t.file("Pics/deep/a.jpg");
    t.link("Pics/deep/b.jpg", a); // the same picture again through a link: nothing for it
    const QString notes = t.file("Pics/notes.txt");

    const DroppedItems::Resolved fileFirst = DroppedItems::resolve({a, pics}, true);
    EXPECT_EQ(fileFirst.images, QStringList({a}));
    EXPECT_TRUE(fileFirst.subpaths.isEmpty()) << "dropped by itself first: no subpath";
    EXPECT_EQ(fileFirst.skipped, QStringList({"notes.txt"}));

    const DroppedItems::Resolved folderFirst = DroppedItems::resolve({pics, a, pics, notes}, true);
    EXPECT_EQ(folderFirst.images, QStringList({a}));
    // The folder came first, so the subpath found there stays although the same file is dropped by
    // itself later.
    EXPECT_EQ(folderFirst.subpaths.value(a), QStringLiteral("deep"));
    EXPECT_EQ(folderFirst.skipped, QStringList({"notes.txt"})) << "a non-picture is named once";
    // The second pass over the folder adds no picture but is still counted.
    EXPECT_EQ(folderFirst.foldersWalked, 2);
}

TEST(DroppedItems, HiddenItemsAndPlaceholdersInsideFolders)
{
    Tree t;
    const QString pics = t.folder("Pics");
    const QString dsStore = t.file("Pics/.DS_Store");
    const QString hiddenJpg = t.file("Pics/.hidden.jpg");
    // Neither this picture nor its folder turns up in images or skipped: a hidden folder is passed
    // over in silence.
    t.file("Pics/.thumbs/t1.jpg");
    t.file("Pics/.IMG_0001.HEIC.icloud");
    t.file("Pics/.x.icloud");
    // A placeholder is reported without its leading dot and its ".icloud" ending. Here and in
    // "..icloud" nothing would remain as a name, so both are passed over like other hidden files.
    t.file("Pics/.icloud");
    t.file("Pics/..icloud");
    t.file("Pics/readme.txt");
    const QString shown = t.file("Pics/shown.png");

    const DroppedItems::Resolved inFolder = DroppedItems::resolve({pics}, true);
    EXPECT_EQ(inFolder.images, QStringList({shown}));
    // Placeholders are named during the walk, before the folder's non-pictures.
    EXPECT_EQ(inFolder.skipped, QStringList({"IMG_0001.HEIC", "x", "readme.txt"}));

    const DroppedItems::Resolved twice = DroppedItems::resolve({pics, pics}, true);
    EXPECT_EQ(twice.skipped, QStringList({"IMG_0001.HEIC", "x", "readme.txt", "IMG_0001.HEIC", "x"}))
        << "placeholders are not subject to the taken set";

    // Dropped by themselves, hidden files are asked the picture test like any other.
    const DroppedItems::Resolved alone = DroppedItems::resolve({dsStore, hiddenJpg}, true);
    EXPECT_EQ(alone.images, QStringList({hiddenJpg}));
    EXPECT_EQ(alone.skipped, QStringList({".DS_Store"}));
}

TEST(DroppedItems, MissingInputsAndLinks)
{
    Tree t;
    const QString pics = t.folder("Pics");
    const QString real = t.file("elsewhere/real.jpg");
    t.link("Pics/to-real.jpg", real);                        // target outside the folder: no subpath
    const QString gone = t.link("Pics/gone.jpg", t.path("nowhere.jpg")); // broken: stands for itself
    t.link("Pics/album", t.folder("elsewhere/album"));       // a folder link is never followed
    t.file("elsewhere/album/inside.jpg");
    const QString danglingDrop = t.link("dangling.jpg", t.path("nothing.jpg"));

    const DroppedItems::Resolved r
        = DroppedItems::resolve({t.path("missing/photo.jpg"), danglingDrop, pics}, true);
    // The order holds for the links' own names ("gone" before "to-real") and for the resolved
    // paths ("Pics" before "elsewhere", capitals first).
    EXPECT_EQ(r.images, QStringList({gone, real}));
    // A broken link dropped directly is skipped, while the one found inside the folder counts as a
    // picture.
    EXPECT_EQ(r.skipped, QStringList({"photo.jpg", "dangling.jpg", "album"}));
    EXPECT_EQ(r.foldersWalked, 1);
    EXPECT_TRUE(r.subpaths.isEmpty());
}

TEST(DroppedItems, OnlyRegularFilesAreTakenAsPictures)
{
    Tree t;
    const QString pics = t.folder("Pics");
    const QString fifo = t.path("Pics/pipe.jpg");
    // Opening a FIFO for reading blocks until a writer appears, so a name ending in .jpg must not
    // be enough.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    t.link("Pics/album.jpg", t.folder("elsewhere/album.jpg")); // a folder named like a picture
    const QString photo = t.file("Pics/photo.jpg");

    const DroppedItems::Resolved inFolder = DroppedItems::resolve({pics}, true);
    EXPECT_EQ(inFolder.images, QStringList({photo}));
    EXPECT_EQ(inFolder.skipped, QStringList({"album.jpg"})) << "a FIFO in a folder is no candidate at all";

    const DroppedItems::Resolved alone = DroppedItems::resolve({fifo}, true);
    EXPECT_TRUE(alone.images.isEmpty());
    // Dropped directly, the FIFO is named as skipped, unlike the same FIFO met during a walk.
    EXPECT_EQ(alone.skipped, QStringList({"pipe.jpg"}));
}

TEST(DroppedItems, PathOrderIsByScalarValuesAfterComposition)
{
    // Uncomposed, this name begins with a plain "e" and would sort before "f"; composition turns
    // the pair into U+00E9, which sorts after it.
    const QString eAcuteDecomposed = QStringLiteral("/p/e") + QChar(0x0301) + QStringLiteral(".jpg");
    const QString fullwidthA = QStringLiteral("/p/") + QChar(0xFF21) + QStringLiteral(".jpg");
    // UTF-16 stores this character as a surrogate pair starting with D83D, which is below FF21.
    // Comparing units would therefore put it before the fullwidth letter, while comparing scalars
    // puts 1F600 after FF21.
    const QString emoji = QStringLiteral("/p/") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(".jpg");
    struct Case
    {
        QString less, greater;
    };
    const Case cases[] = {
        {"/p/B.jpg", "/p/a.jpg"},     // case-sensitive, not localised
        {"/p/a.jpg", "/p/a/x.jpg"},   // "." before "/"
        {"/p/2024/June/y.png", "/p/x.jpg"},
        {"/p/f.jpg", eAcuteDecomposed}, // composed é (U+00E9) comes after f
        {fullwidthA, emoji},            // by scalar, not by UTF-16 unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.less.toStdString() + " < " + c.greater.toStdString());
        EXPECT_TRUE(DroppedItems::pathOrderLess(c.less, c.greater));
        // Asking the reverse as well rules out an ordering that says yes both ways.
        EXPECT_FALSE(DroppedItems::pathOrderLess(c.greater, c.less));
    }
}

}

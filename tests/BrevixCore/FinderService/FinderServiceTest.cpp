/*
 * Tests the service's handling of paths directly, without a bus. Text from outside is first turned
 * into a checked absolute path or refused; paths are then filtered to existing folders and
 * pictures, and the result goes to a handler or waits in a queue until one is installed. Opened
 * files take another route, split into presets and others for an opener if there is one. The
 * fixture resets the shared service state before and after each test.
 */
#include "BrevixCore/FinderService/FinderService.h"
#include "Platform/Files/NativeNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class FinderServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FinderService::resetForTesting();
        FinderService::setActivator([this] { ++activations; });
        root = QFileInfo(dir.path()).canonicalFilePath();
    }
    void TearDown() override { FinderService::resetForTesting(); }

    QString file(const QString& name)
    {
        QFile f(root + '/' + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return f.fileName();
    }
    QString folder(const QString& name)
    {
        QDir(root).mkpath(name);
        return root + '/' + name;
    }
    // Each call is added as its own list, so tests can tell one call with two paths from two calls
    // with one. It captures the fixture and must not be used after it.
    FinderService::Handler recorder()
    {
        return [this](const QStringList& paths) { calls.append(paths); };
    }

    QTemporaryDir dir;
    QString root;
    int activations = 0;
    QList<QStringList> calls;
};

TEST_F(FinderServiceTest, KeepsFoldersAndPicturesOnly)
{
    const QString album = folder("Album");
    const QString photo = file("photo.jpg");
    const QString notes = file("notes.txt");
    const QString logo = file("logo.svg");
    const QString deleted = file("deleted.png");
    // The file existed and is now gone, so a picture's extension alone must not be enough.
    QFile::remove(deleted);
    const QString fifo = root + "/pipe.jpg";
    // A named pipe with a picture's extension is no regular file, and opening one to read can
    // block until something writes to it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // The arguments mix good and bad paths; the two that remain keep the order in which they were
    // given.
    EXPECT_EQ(FinderService::acceptedURLs({notes, album, logo, deleted, fifo, photo}), QStringList({album, photo}));
}

TEST_F(FinderServiceTest, NothingAcceptedMeansNoActivationAndNothingQueued)
{
    EXPECT_TRUE(FinderService::deliver({file("a.txt"), file("b.txt")}).isEmpty());
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(FinderService::pending().isEmpty());
}

TEST_F(FinderServiceTest, DeliveriesWaitUntilAHandlerIsInstalled)
{
    const QString a = file("a.jpg");
    const QString b = file("b.png");
    const QString c = file("c.webp");

    EXPECT_EQ(FinderService::deliver({a}), QStringList({a}));
    // The return value holds only this delivery's accepted paths, not those already waiting from
    // the one before.
    EXPECT_EQ(FinderService::deliver({b, file("skip.txt")}), QStringList({b}));
    EXPECT_EQ(activations, 2) << "the application comes to the front even while nothing handles the files";
    EXPECT_EQ(FinderService::pending(), QStringList({a, b}));

    FinderService::setHandler(recorder());
    // Both earlier deliveries arrive as {a, b} in a single call, and the queue is then empty, so
    // nothing is delivered twice.
    EXPECT_EQ(calls, QList<QStringList>({{a, b}})) << "one call with both deliveries, first first";
    EXPECT_TRUE(FinderService::pending().isEmpty());

    FinderService::deliver({a});
    EXPECT_EQ(calls.size(), 2) << "with a handler, straight through";

    // An empty handler counts as none, so later deliveries are queued again.
    FinderService::setHandler({});
    FinderService::deliver({c});
    EXPECT_EQ(FinderService::pending(), QStringList({c}));
    FinderService::setHandler(recorder());
    // Installing a handler again passes on c alone: a and b went out earlier and must not come
    // back.
    EXPECT_EQ(calls.last(), QStringList({c})) << "only what arrived in between";
    EXPECT_EQ(calls.size(), 3);
}

TEST(FinderServicePaths, NamesFromOutsideBecomeSafePathsOrAreRefused)
{
    struct Case
    {
        QString text;
        // Empty when the text must be refused.
        std::optional<QString> path;
    };
    // Escapes are decoded before the checks, so %2E%2E counts as ".." and %00 as a null character,
    // and both are refused. A URL that names a host is refused too. Lengths are limited twice: a
    // name of 256 + 4 = 260 characters is too long by itself, while 1024 * 4 + 6 = 4102 is too
    // long as a whole path and 1000 * 4 + 6 = 4006 still passes.
    const Case cases[] = {
        {"/home/u/a.jpg", QString("/home/u/a.jpg")},
        {"/home//u/a.jpg", QString("/home/u/a.jpg")},
        {"/home/u/Album/", QString("/home/u/Album")},
        {"file:///home/u/a%20b.jpg", QString("/home/u/a b.jpg")},
        // Byte-exact: a name that is not UTF-8 travels percent-encoded and arrives as its own bytes.
        {"file:///home/u/a%FF%FE.jpg", NativeNames::decode("/home/u/a\xFF\xFE.jpg")},
        {"file:///home/u/caf%C3%A9.jpg", QString::fromUtf8("/home/u/caf\xC3\xA9.jpg")},
        {"file:///home/u/%2E%2E/x.jpg", std::nullopt},
        {"file:///home/u/a%00.jpg", std::nullopt},
        {"a.jpg", std::nullopt},
        {"", std::nullopt},
        {"/", std::nullopt},
        {"/home/u/..", std::nullopt},
        {"/home/u/../../etc/passwd", std::nullopt},
        {"/home/./u/a.jpg", std::nullopt},
        {QString("/home/u/a") + QChar(0) + ".jpg", std::nullopt},
        {"file://server/share/a.jpg", std::nullopt},
        {"https://example.org/a.jpg", std::nullopt},
        {"file:relative.jpg", std::nullopt},
        {"/home/u/" + QString(256, 'x') + ".jpg", std::nullopt},
        // Short names, but longer together than the system takes a path.
        {QString("/abc").repeated(1024) + "/a.jpg", std::nullopt},
        {QString("/abc").repeated(1000) + "/a.jpg", QString("/abc").repeated(1000) + "/a.jpg"},
    };
    for (const Case& c : cases) {
        // Names the input in a failure, since both sides of the comparison may be empty.
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(FinderService::outsidePath(c.text), c.path);
    }
}

TEST(FinderServicePaths, OneRequestCarriesABoundedNumberOfNames)
{
    // Five names too many are cut off. All are equal, so the count also shows that repeated names
    // are kept.
    const QStringList many(FinderService::maximumPaths + 5, QStringLiteral("/home/u/a.jpg"));
    EXPECT_EQ(FinderService::checkedPaths(many).size(), FinderService::maximumPaths);
}

TEST(FinderServicePaths, PresetFilesAreSplitOffByTheirExtensionInAnyCase)
{
    // Only the text of the path decides. A preset needs a name before its extension, so
    // "/a/.brevixpreset" and "/a/brevixpreset" are others, and an extension on a parent folder
    // doesn't count.
    const FinderService::Split split = FinderService::splitPresets(
        {"/a/x.jpg", "/a/A.BREVIXPRESET", "/a/b.brevixpreset", "/a/.brevixpreset", "/a/brevixpreset", "/a.brevixpreset/y.png"});
    EXPECT_EQ(split.presets, QStringList({"/a/A.BREVIXPRESET", "/a/b.brevixpreset"}));
    EXPECT_EQ(split.others, QStringList({"/a/x.jpg", "/a/.brevixpreset", "/a/brevixpreset", "/a.brevixpreset/y.png"}));
}

TEST_F(FinderServiceTest, OpenedFilesGoToTheOpenerElseOnlyThePicturesAreDelivered)
{
    FinderService::setHandler(recorder());
    const QString photo = file("a.jpg");
    const QString preset = file("p.brevixpreset");
    // With only a handler installed, the picture is delivered as usual and the preset is neither
    // passed on nor queued.
    FinderService::open({preset, photo});
    EXPECT_EQ(calls, QList<QStringList>({{photo}})) << "no opener: the preset waits for nothing";

    QList<QStringList> opened;
    // The opener takes over the whole request. Here the split comes straight from the arguments,
    // so othersAccepted is false and the receiver must still filter the others itself.
    FinderService::setOpener([&](const FinderService::Split& split) {
        opened.append(split.presets + split.others);
        EXPECT_FALSE(split.othersAccepted) << "not yet looked at";
    });
    FinderService::open({preset, photo});
    EXPECT_EQ(opened, QList<QStringList>({{preset, photo}}));
    // Still the one call from before: with an opener installed, the handler isn't called as well.
    EXPECT_EQ(calls.size(), 1);
}

}

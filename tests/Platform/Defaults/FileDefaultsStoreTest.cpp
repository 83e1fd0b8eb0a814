/*
 * Checks a JSON-backed preferences store against real files. Each test points a store at a path in
 * its own temporary directory, changes values through it, then inspects the raw bytes or opens a
 * second store on the same path to see what was kept. Writes are deferred, so a test has to run
 * the event loop, call flush or destroy the store before it looks at the disk.
 */
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsValue.h"
#include "Platform/Defaults/FileDefaultsStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/stat.h>
#include <thread>

namespace {

class FileDefaultsStoreTest : public ::testing::Test {
protected:
    QString storePath() const { return dir.filePath("config/tessary/preferences.json"); }

    QByteArray fileBytes(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeFile(const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(storePath()).path());
        QFile file(storePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(FileDefaultsStoreTest, EveryKindSurvivesTheFile)
{
    // Chosen to be awkward in JSON: the largest qint64 is far beyond 2^53, up to which a double
    // holds each integer, infinity has no JSON number, 3.0 could come back as an integer, and keys
    // such as $data look like the file's own type tags. The data literal has 11 characters; the
    // length 12 takes in its closing zero byte and must be given because the first byte is zero
    // too.
    const QVariantMap values{
        {"bool", false},
        {"integer", qint64(-12)},
        {"bigInteger", std::numeric_limits<qint64>::max()},
        {"double", 0.1},
        {"integralDouble", 3.0},
        {"infinity", -std::numeric_limits<double>::infinity()},
        {"string", QString("“Done” ’")},
        {"data", QByteArray("\x00\xff{\"$data\"}", 12)},
        {"array", QVariantList{1, QString("a"), QVariantList{}, QByteArray("b")}},
        {"dictionary", QVariantMap{{"$data", QString("not data")}}},
        {"tagLike", QVariantMap{{"$int", QVariantMap{{"$dict", 1}}}}},
        {"empty", QVariantMap{}},
    };
    {
        FileDefaultsStore store(storePath());
        for (auto it = values.begin(); it != values.end(); ++it)
            ASSERT_TRUE(store.setValue(it.key(), it.value())) << it.key().toStdString();
    } // written when the store goes away

    FileDefaultsStore reopened(storePath());
    EXPECT_TRUE(reopened.loadProblem().isEmpty());
    EXPECT_EQ(reopened.storedKeys().size(), values.size());
    for (auto it = values.begin(); it != values.end(); ++it)
        EXPECT_TRUE(DefaultsValue::equal(reopened.value(it.key()), DefaultsValue::normalized(it.value()))) << it.key().toStdString();
    EXPECT_EQ(reopened.integerValue("bigInteger"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(reopened.dataValue("data"), QByteArray("\x00\xff{\"$data\"}", 12));
    EXPECT_EQ(reopened.stringValue(DefaultsKeys::naming), "suffix") << "defaults still apply";
}

TEST_F(FileDefaultsStoreTest, WritesSoonAfterAChangeIntoAPrivateFile)
{
    FileDefaultsStore store(storePath());
    store.setWriteDelay(0);
    store.setBool(DefaultsKeys::compressOnDrop, false);
    EXPECT_FALSE(QFile::exists(storePath())) << "the write waits for the event loop";
    QCoreApplication::processEvents();
    ASSERT_TRUE(QFile::exists(storePath()));
    const QJsonDocument written = QJsonDocument::fromJson(fileBytes(storePath()));
    EXPECT_EQ(written.object().value("compressOnDrop"), QJsonValue(false));
    EXPECT_EQ(written.object().size(), 1) << "defaults are not written out";

    struct stat info {};
    ::stat(QFile::encodeName(storePath()).constData(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ::stat(QFile::encodeName(QFileInfo(storePath()).path()).constData(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Hidden files are listed as well, so a temporary file left beside the target would fail this.
    EXPECT_EQ(QDir(QFileInfo(storePath()).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"preferences.json"});
}

// Changes that keep coming (a watch folder recording each file of a long burst) do not put the
// write off: it comes the write delay after the first unwritten change.
TEST_F(FileDefaultsStoreTest, ASteadyStreamOfChangesIsStillWrittenSoon)
{
    FileDefaultsStore store(storePath());
    store.setWriteDelay(100);
    QDeadlineTimer deadline(5000);
    qint64 changes = 0;
    // Each turn sleeps 10 ms against a delay of 100 ms. Were the delay restarted by each change,
    // it would not run out and the loop would end on the deadline with no file.
    while (!QFile::exists(storePath()) && !deadline.hasExpired()) {
        store.setInteger(DefaultsKeys::imagesAtOnce, ++changes);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10); // the pace of the changes, shorter than the delay
    }
    ASSERT_TRUE(QFile::exists(storePath()));
    // At 10 ms or more a turn, 100 changes take at least a second; a write 100 ms after the first
    // change should come after about ten.
    EXPECT_LT(changes, 100);
}

TEST_F(FileDefaultsStoreTest, AChangeFromAnotherThreadIsWrittenToo)
{
    FileDefaultsStore store(storePath());
    store.setWriteDelay(0);
    QStringList heard;
    // Naming the store as context makes Qt queue the call to the store's thread, so heard needs no
    // lock though the change comes from the worker.
    QObject::connect(&store, &DefaultsStore::valueChanged, &store, [&](const QString& key) { heard.append(key); });
    std::thread worker([&] { store.setInteger(DefaultsKeys::imagesAtOnce, 4); });
    // No events run before the join, so setInteger must return without waiting for this thread;
    // otherwise both would hang.
    worker.join();
    QDeadlineTimer deadline(5000);
    while (!QFile::exists(storePath()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(heard, QStringList{"imagesAtOnce"}) << "delivered in the store's own thread";
    EXPECT_EQ(QJsonDocument::fromJson(fileBytes(storePath())).object().value("imagesAtOnce"), QJsonValue(4));
}

TEST_F(FileDefaultsStoreTest, AnUnreadableFileReadsAsDefaultsAndIsKeptAsideOnTheNextWrite)
{
    const QByteArray cases[] = {
        "{\"suffix\": \"-mine\",",                     // cut short
        "[\"suffix\"]",                                // not an object
        QByteArray(FileDefaultsStore::maximumFileBytes + 1, ' '),
    };
    for (const QByteArray& bad : cases) {
        // Also removes the copy kept aside by the previous case, so it can't satisfy the check for
        // this one.
        QDir(QFileInfo(storePath()).path()).removeRecursively();
        writeFile(bad);
        {
            FileDefaultsStore store(storePath());
            EXPECT_FALSE(store.loadProblem().isEmpty());
            EXPECT_EQ(store.stringValue(DefaultsKeys::suffix), "-web");
            EXPECT_TRUE(store.storedKeys().isEmpty());
        }
        EXPECT_EQ(fileBytes(storePath()), bad) << "reading alone never overwrites";

        {
            FileDefaultsStore store(storePath());
            store.setString(DefaultsKeys::suffix, "-new");
            // flush doesn't wait for the event loop. It answers false here although the new value
            // is found on disk below, so false must not be taken for a failed write.
            EXPECT_FALSE(store.flush());
        }
        EXPECT_EQ(fileBytes(QFileInfo(storePath()).path() + "/preferences-unreadable.json"), bad);
        FileDefaultsStore reopened(storePath());
        EXPECT_TRUE(reopened.loadProblem().isEmpty());
        EXPECT_EQ(reopened.stringValue(DefaultsKeys::suffix), "-new");
    }
}

TEST_F(FileDefaultsStoreTest, EntriesThatDoNotReadAreSkipped)
{
    // A bad entry costs just itself: null, invalid base64 and a non-numeric $int are dropped,
    // while layout is kept and the load counts as problem-free.
    writeFile(R"({"suffix": null, "layout": "list", "data": {"$data": "not base64!"}, "n": {"$int": "x"}})");
    FileDefaultsStore store(storePath());
    EXPECT_TRUE(store.loadProblem().isEmpty());
    EXPECT_EQ(store.storedKeys(), QStringList{"layout"});
    EXPECT_EQ(store.stringValue(DefaultsKeys::suffix), "-web");
}

TEST_F(FileDefaultsStoreTest, TheUsersStoreFollowsXdgConfigHome)
{
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; the restore below relies on that. The environment belongs to the whole process, so
    // later tests would see a leftover value.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("xdg")));
    EXPECT_EQ(FileDefaultsStore::userStorePath(), dir.filePath("xdg/tessary/preferences.json"));
    saved.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", saved);
}

}

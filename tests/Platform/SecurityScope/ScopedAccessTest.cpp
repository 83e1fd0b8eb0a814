/*
 * Follows access grants from the gate's answer to the matching stop. A recording gate stands in
 * for the real one, so the tests can compare the granted starts with the stops made by endAll or
 * by the holder's destruction. Grants may also be asked for on another thread and handed to the
 * holder later. The last two tests use the standard gate and real bookmarks on a temporary folder.
 */
#include "Platform/SecurityScope/ScopedAccess.h"
#include "Platform/SecurityScope/SecurityScope.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// A gate that refuses paths starting with "/refused" and records every stop.
struct RecordingGate
{
    QStringList stopped;
    // The stop callback holds a pointer to this recorder, so the recorder must outlive every
    // holder using its gate.
    ScopedAccess::Gate gate()
    {
        return {[](const QString& path) { return !path.startsWith(QLatin1String("/refused")); },
                [this](const QString& path) { stopped.append(path); }};
    }
};

TEST(ScopedAccess, EveryGrantedStartIsStoppedExactlyOnce)
{
    RecordingGate recorder;
    ScopedAccess access(recorder.gate());
    EXPECT_TRUE(access.begin("/a"));
    EXPECT_TRUE(access.begin("/a"));
    EXPECT_FALSE(access.begin("/refused/b"));
    EXPECT_TRUE(access.begin("/c"));
    // The same path begun twice is held twice and so needs two stops.
    EXPECT_EQ(access.open(), QStringList({"/a", "/a", "/c"}));
    // Refused attempts count too: three granted and one refused make 4.
    EXPECT_EQ(access.beginCount(), 4);

    access.endAll();
    EXPECT_EQ(recorder.stopped, QStringList({"/a", "/a", "/c"})) << "first to last; a refused path is never stopped";
    EXPECT_EQ(access.openCount(), 0);
    EXPECT_EQ(access.beginCount(), 4);

    access.endAll();
    EXPECT_EQ(recorder.stopped.size(), 3) << "a second endAll stops nothing";

    EXPECT_TRUE(access.begin("/d")) << "usable again after endAll";
    EXPECT_EQ(access.beginCount(), 5);
}

TEST(ScopedAccess, ReleasingTheHolderStopsWhatIsStillOpen)
{
    RecordingGate recorder;
    {
        ScopedAccess access(recorder.gate());
        access.begin("/x");
        access.begin("/y");
    }
    EXPECT_EQ(recorder.stopped, QStringList({"/x", "/y"}));

    {
        // A holder that began nothing must stop nothing, so the count stays at 2.
        ScopedAccess empty(recorder.gate());
    }
    EXPECT_EQ(recorder.stopped.size(), 2);
}

TEST(ScopedAccess, GrantsAskedOnAnotherThreadAreKeptAsTheirBeginsWouldBe)
{
    RecordingGate recorder;
    {
        ScopedAccess access(recorder.gate());
        access.begin("/first");
        ScopedAccess::Grants grants;
        // The join comes before the grants are read, so the two threads never touch them at once.
        std::thread([&] { grants = ScopedAccess::ask(access.gate(), {"/a", "/refused/b", "/c"}); }).join();
        EXPECT_EQ(access.openCount(), 1) << "asking alone holds nothing";
        access.keep(grants);
        EXPECT_EQ(access.open(), QStringList({"/first", "/a", "/c"}));
        // One direct begin plus three asked paths, the refused one included, gives 4, as if each
        // had been begun here.
        EXPECT_EQ(access.beginCount(), 4);
    }
    EXPECT_EQ(recorder.stopped, QStringList({"/first", "/a", "/c"})) << "kept grants end with the holder, in order";
}

TEST(ScopedAccess, StandardGateGrantsWhatExists)
{
    QTemporaryDir dir;
    ScopedAccess access;
    EXPECT_TRUE(access.begin(dir.path()));
    EXPECT_FALSE(access.begin(dir.path() + "/missing"));
    EXPECT_FALSE(access.begin(QString()));
    EXPECT_EQ(access.openCount(), 1);
    EXPECT_EQ(access.beginCount(), 3);
}

TEST(SecurityScope, BookmarksResolveToTheirCanonicalPathAndNeverGoStale)
{
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(root).mkpath("Saves"));

    const std::optional<QByteArray> made = SecurityScope::bookmark(root + "/Saves/../Saves");
    ASSERT_TRUE(made);
    EXPECT_EQ(SecurityScope::resolve(*made), (SecurityScope::Resolved{root + "/Saves", false}));

    // The explicit length 9 keeps the leading zero byte; without it the array would end there and
    // merely repeat the empty case.
    for (const QByteArray& damaged : {QByteArray(), QByteArray("\x00\x01garbage", 9), QByteArray("relative")})
        EXPECT_FALSE(SecurityScope::resolve(damaged));
    EXPECT_FALSE(SecurityScope::bookmark(root + "/missing"));
}

}

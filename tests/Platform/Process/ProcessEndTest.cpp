// The bounded end of a run: an end that outruns its bound is cut with the run's status, taking the
// temporary files being written and the held work folders with it; one that is reached in time is
// left alone.
#include "Platform/Process/ProcessEnd.h"

#include "Platform/Files/TemporaryRecord.h"
#include "Platform/Files/WorkFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class ProcessEndTest : public ::testing::Test
{
protected:
    QString work() const { return dir.filePath("work"); }
    QString records() const { return dir.filePath("records"); }
    QString temporary() const { return dir.filePath(".tessary-0123456789abcdef.part"); }
    QStringList entriesOf(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    void SetUp() override
    {
        // Forked at the statement: the child writes where the test then looks.
        GTEST_FLAG_SET(death_test_style, "fast");
        ASSERT_TRUE(QDir().mkpath(work()) && QDir().mkpath(records()));
    }

    // In the child: a held folder with a picture in it, and a temporary file half written.
    WorkFolders::HeldFolder startWork() const
    {
        FileResult<WorkFolders::HeldFolder> held = WorkFolders::createHeldFolder(work(), "brevix-staging-");
        if (!held.ok())
            std::_Exit(90);
        QFile(held.value().path() + "/1-output.png").open(QIODevice::WriteOnly);
        TemporaryRecord::begin(records());
        const int fd = TemporaryRecord::createListed(QFile::encodeName(temporary()), 0600);
        if (fd < 0 || ::write(fd, "half", 4) != 4)
            std::_Exit(91);
        return std::move(held.value());
    }

    QTemporaryDir dir;
};

TEST_F(ProcessEndTest, AnEndThatOutrunsItsBoundIsCutWithTheRunsStatusAndLeavesNoWorkBehind)
{
    EXPECT_EXIT(
        {
            const WorkFolders::HeldFolder held = startWork();
            ProcessEnd end;
            end.arm(7, 50ms);
            // What a destructor does that joins an encoder: it waits, for as long as it takes.
            for (;;)
                ::pause();
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(entriesOf(work()), QStringList()) << "a held folder stayed";
    EXPECT_FALSE(QFile::exists(temporary())) << "the half-written temporary file stayed";
    EXPECT_EQ(entriesOf(records()), QStringList()) << "the record stayed";
}

TEST_F(ProcessEndTest, AnEndReachedWithinItsBoundIsLeftAlone)
{
    EXPECT_EXIT(
        {
            const WorkFolders::HeldFolder held = startWork();
            {
                ProcessEnd end;
                end.arm(7, 20ms);
            }
            // Well past the bound: a cut would have come by now, with status 7.
            std::this_thread::sleep_for(200ms);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(entriesOf(work()).size(), 1) << "the owner's folder was taken";
    EXPECT_TRUE(QFile::exists(temporary())) << "the writer's temporary file was taken";
}

}

// Replaced batch lists are let go of on a thread of their own, made ahead of them.
#include "BrevixCore/Batch/LetGoElsewhere.h"

#include <QDeadlineTimer>
#include <QDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

qsizetype threadsOfThisProcess()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

}

TEST(LetGoElsewhere, ListsHandedOverAreLetGoOfByTheThreadMadeAheadAndNoOtherIsMade)
{
    BatchItems::startLettingGo();
    BatchItems::startLettingGo(); // once
    const qsizetype threads = threadsOfThisProcess();

    // Each list is the last holder of its pictures, whose names share this text: once every list
    // has been let go of, the text is held here alone.
    const QString name = QStringLiteral("/pictures/one of ") + QString::number(200) + QStringLiteral(".jpg");
    ASSERT_TRUE(name.isDetached());
    QList<BatchItem> kept;
    for (int round = 0; round < 200; ++round) {
        QList<BatchItem> items(50);
        for (BatchItem& item : items)
            item.sourceURL = name;
        if (round == 0)
            kept = items; // still held here: dropped by the hand-over, not let go of elsewhere
        BatchItems::letGoElsewhere(std::move(items));
    }
    EXPECT_EQ(threadsOfThisProcess(), threads);
    ASSERT_EQ(kept.size(), 50);
    EXPECT_EQ(kept.first().sourceURL, name);
    kept.clear();

    const QDeadlineTimer deadline(10000);
    while (!name.isDetached() && !deadline.hasExpired())
        std::this_thread::yield();
    EXPECT_TRUE(name.isDetached()) << "every list handed over was let go of";
}

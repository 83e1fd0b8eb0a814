#include "OrrinUpdates/UpdateFeed.h"
#include "OrrinUpdates/UpdateVersion.h"

#include "OrrinUpdates/UpdateFixtures.h"

#include <gtest/gtest.h>

using namespace UpdateTesting;

namespace {

const QByteArray anySignature(64, 'x');

Item release(const QString& build)
{
    return {build, QStringLiteral("https://127.0.0.1/Tessary-%1.tar.xz").arg(build), 1000, anySignature, build, {}};
}

QStringList builds(const QList<UpdateFeed::Release>& releases)
{
    QStringList result;
    for (const auto& r : releases)
        result.append(r.build);
    return result;
}

TEST(UpdateVersion, ComparesDottedNumbersAsIntegers)
{
    const std::tuple<const char*, const char*, std::optional<int>> cases[] = {
        {"58", "57", 1},
        {"1.10", "1.9", 1},
        {"1.2", "1.2.0", 0},
        {"007", "7", 0},
        {"1.2", "1.2.1", -1},
        {"", "1", std::nullopt},
        {"1..2", "1", std::nullopt},
        {"1.2a", "1", std::nullopt},
        {"-1", "1", std::nullopt},
        {"1 ", "1", std::nullopt},
        {"12345678901234567890", "1", std::nullopt}, // too long to hold
        {"1.2.3.4.5.6.7.8.9", "1", std::nullopt},
        {"٣", "3", std::nullopt},                     // digits of other scripts are not ours
    };
    for (const auto& [a, b, expected] : cases)
        EXPECT_EQ(UpdateVersion::compare(QString::fromUtf8(a), QString::fromUtf8(b)), expected) << a << " vs " << b;
}

TEST(UpdateFeed, ReadsEveryFieldOfAnItem)
{
    const UpdateFeed::Reading reading = UpdateFeed::read(feed({{"58", "https://127.0.0.1/tessary_1.2_amd64.deb", 1234, anySignature, "1.2", "Tessary 1.2"}}));
    ASSERT_TRUE(reading.error.isEmpty()) << reading.error.toStdString();
    ASSERT_EQ(reading.releases.size(), 1);
    const UpdateFeed::Release& r = reading.releases.first();
    EXPECT_EQ(r.title, "Tessary 1.2");
    EXPECT_EQ(r.notes, "Faster and smaller.");
    EXPECT_EQ(r.date, QDateTime(QDate(2026, 12, 17), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(r.url, QUrl("https://127.0.0.1/tessary_1.2_amd64.deb"));
    EXPECT_EQ(r.length, 1234);
    EXPECT_EQ(r.build, "58");
    EXPECT_EQ(r.shortVersion, "1.2");
    EXPECT_EQ(r.signature, anySignature);
}

TEST(UpdateFeed, OffersTheHighestBuildAboveOurs)
{
    const auto releases = UpdateFeed::read(feed({release("56"), release("58"), release("57")})).releases;
    ASSERT_EQ(builds(releases), QStringList({"56", "58", "57"}));
    EXPECT_EQ(UpdateFeed::newest(releases, "57", {}, false)->build, "58");
    EXPECT_FALSE(UpdateFeed::newest(UpdateFeed::read(feed({release("57")})).releases, "57", {}, true));
    EXPECT_EQ(UpdateFeed::newest(UpdateFeed::read(feed({release("1.10"), release("1.9")})).releases, "1.2", {}, false)->build, "1.10");
}

TEST(UpdateFeed, ASkippedBuildIsOfferedOnlyWhenTheUserAsks)
{
    const auto releases = UpdateFeed::read(feed({release("58"), release("59")})).releases;
    EXPECT_EQ(UpdateFeed::newest(releases, "57", "59", false)->build, "58");
    EXPECT_EQ(UpdateFeed::newest(releases, "57", "59", true)->build, "59");
    EXPECT_FALSE(UpdateFeed::newest(UpdateFeed::read(feed({release("58")})).releases, "57", "58", false));
}

TEST(UpdateFeed, LeavesOutItemsWithMissingOrOddValues)
{
    Item noBuild = release("60");
    noBuild.build = QString();
    Item oddBuild = release("61");
    oddBuild.build = "61-beta";
    Item httpUrl = release("62");
    httpUrl.url = "http://127.0.0.1/Tessary.tar.xz";
    Item noLength = release("63");
    noLength.length = 0;
    Item hugeLength = release("64");
    hugeLength.length = qint64(1) << 40;
    Item shortSignature = release("65");
    shortSignature.signature = QByteArray(63, 'x');
    Item noSignature = release("66");
    noSignature.signature = QByteArray();
    const auto reading = UpdateFeed::read(feed({noBuild, oddBuild, httpUrl, noLength, hugeLength, shortSignature, noSignature, release("58")}));
    EXPECT_TRUE(reading.error.isEmpty());
    EXPECT_EQ(builds(reading.releases), QStringList({"58"}));
    EXPECT_EQ(reading.ignored.size(), 7);

    // Bad base64, and items without an enclosure or with two.
    QByteArray text = feed({release("67")});
    text.replace(anySignature.toBase64(), "!!not base64!!");
    EXPECT_TRUE(UpdateFeed::read(text).releases.isEmpty());
    EXPECT_TRUE(UpdateFeed::read(text).error.isEmpty());
    const QByteArray twoEnclosures = R"(<rss version="2.0"><channel><item><title>x</title>
        <enclosure url="https://127.0.0.1/a" length="1"/><enclosure url="https://127.0.0.1/b" length="1"/></item>
        <item><title>y</title></item></channel></rss>)";
    EXPECT_EQ(UpdateFeed::read(twoEnclosures).ignored.size(), 2);
}

TEST(UpdateFeed, RefusesADocumentThatIsNotOurs)
{
    const std::pair<const char*, QByteArray> cases[] = {
        {"a document type", R"(<?xml version="1.0"?><!DOCTYPE rss [<!ENTITY big "aaaaaaaaaa">]><rss version="2.0"><channel><title>&big;</title></channel></rss>)"},
        {"an undeclared entity", R"(<rss version="2.0"><channel><title>&big;</title></channel></rss>)"},
        {"not well-formed", R"(<rss version="2.0"><channel><item></channel></rss>)"},
        {"truncated", R"(<rss version="2.0"><channel><item>)"},
        {"not RSS", R"(<html><body>Moved</body></html>)"},
        {"no channel", R"(<rss version="2.0"></rss>)"},
        {"empty", ""},
        {"binary", QByteArray("\x00\xff\xfe<rss>", 8)},
        {"over a megabyte", "<rss version=\"2.0\"><channel><title>" + QByteArray(UpdateFeed::maxFeedBytes, 'a') + "</title></channel></rss>"},
    };
    for (const auto& [what, document] : cases) {
        const auto reading = UpdateFeed::read(document);
        EXPECT_FALSE(reading.error.isEmpty()) << what;
        EXPECT_TRUE(reading.releases.isEmpty()) << what;
    }
    // A document type after a valid item still refuses the whole feed.
    EXPECT_TRUE(UpdateFeed::read(feed({release("58")}).replace("<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<!DOCTYPE rss>")).releases.isEmpty());
}

TEST(UpdateFeed, AnEmptyChannelIsNoReleaseAndNoError)
{
    const auto reading = UpdateFeed::read(feed({}));
    EXPECT_TRUE(reading.error.isEmpty());
    EXPECT_TRUE(reading.releases.isEmpty());
    EXPECT_TRUE(reading.ignored.isEmpty());
}

}

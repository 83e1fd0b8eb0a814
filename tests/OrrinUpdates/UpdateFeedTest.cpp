/*
 * Checks how a feed becomes a list of releases and how one of them is chosen. Helpers build items
 * signed with one shared key, a test spoils one part of an item or of the document, and read()
 * gives back the releases, the reasons for items left out and an error for a document refused
 * whole. The manifest's signature is what ties the labels in the feed to a file, so most cases
 * alter either side of that tie. Choosing works on the releases already read: the highest build
 * above the running one, less a skipped build unless the user asks.
 */
#include "OrrinUpdates/UpdateFeed.h"
#include "OrrinUpdates/UpdateVersion.h"

#include "OrrinUpdates/UpdateFixtures.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <tuple>

using namespace UpdateTesting;

namespace {

// Made at the first call and kept for the whole run: items signed in any test verify under the
// public key that read() passes.
const SigningKey& releaseKey()
{
    static const SigningKey key;
    return key;
}

UpdateFeed::Reading read(const QByteArray& document)
{
    return UpdateFeed::read(document, releaseKey().publicKey);
}

// 800 bytes and then the build, so "58" gives 802. Builds of equal length give files of equal
// length that differ only in content.
QByteArray fileOf(const QString& build)
{
    return QByteArray("release ").repeated(100) + build.toUtf8();
}

// The version is "1." and the build: release("58") is version 1.58, and release("1.10") is version
// 1.1.10.
Item release(const QString& build)
{
    return releaseKey().release(fileOf(build), build, "1." + build, QStringLiteral("https://127.0.0.1/Tessary-%1.tar.xz").arg(build));
}

// A manifest signed with the release key, for what the key holder could still get wrong, with an
// 8-byte enclosure and neither build nor version in the feed.
Item signedManifest(const QByteArray& text)
{
    // Starts from a valid item so that title and address are in order. With build and version
    // cleared, the feed cannot contradict the manifest, and a refusal comes from the manifest's
    // own text.
    Item item = release("58");
    item.length = 8;
    item.manifest = text;
    // Signed after the text is set, over exactly these bytes, so that the signature holds even for
    // a malformed manifest.
    item.signature = releaseKey().sign(text);
    item.build = QString();
    item.shortVersion = QString();
    return item;
}

// Keeps the order of the releases, so a comparison with a list checks the order as well as the
// builds.
QStringList builds(const QList<UpdateFeed::Release>& releases)
{
    QStringList result;
    for (const auto& r : releases)
        result.append(r.build);
    return result;
}

TEST(UpdateVersion, ComparesDottedNumbersAsIntegers)
{
    // The result is 1, 0 or -1, and nothing when a side is no version. 1.10 beats 1.9 because 10
    // is more than 9, though as text it would sort lower; missing parts count as 0, so 1.2 equals
    // 1.2.0.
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
    // Decoded as UTF-8, so that the digit of another script reaches compare() as one character and
    // not as stray bytes.
    for (const auto& [a, b, expected] : cases)
        EXPECT_EQ(UpdateVersion::compare(QString::fromUtf8(a), QString::fromUtf8(b)), expected) << a << " vs " << b;
}

TEST(UpdateFeed, ReadsEveryFieldOfAnItem)
{
    const QByteArray file = "the file";
    // Saved under the name its manifest signs, whatever its address ends in.
    Item item = releaseKey().release(file, "58", "1.2 «Spring»", "https://127.0.0.1/evil.desktop", "tessary_1.2_amd64.deb");
    // Set only in the feed and not signed, so it must not show up in the release read below.
    item.title = "Whatever the feed calls it";
    const UpdateFeed::Reading reading = read(feed({item}));
    ASSERT_TRUE(reading.error.isEmpty()) << reading.error.toStdString();
    ASSERT_EQ(reading.releases.size(), 1) << reading.ignored.join('\n').toStdString();
    const UpdateFeed::Release& r = reading.releases.first();
    EXPECT_EQ(r.title, "Tessary 1.2 «Spring»"); // named by its signed version
    EXPECT_EQ(r.notes, "Faster and smaller.");
    EXPECT_EQ(r.date, QDateTime(QDate(2026, 12, 17), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(r.url, QUrl("https://127.0.0.1/evil.desktop"));
    EXPECT_EQ(r.fileName, "tessary_1.2_amd64.deb");
    EXPECT_EQ(r.length, file.size());
    EXPECT_EQ(r.build, "58");
    EXPECT_EQ(r.shortVersion, "1.2 «Spring»");
    EXPECT_EQ(r.sha256, QCryptographicHash::hash(file, QCryptographicHash::Sha256));

    // The feed need not repeat the build and the version: the manifest names them.
    item.build = QString();
    // The signed manifest stays as it was, so the build can still be told without the feed's
    // labels.
    item.shortVersion = QString();
    EXPECT_EQ(builds(read(feed({item})).releases), QStringList({"58"}));
}

// The manifest as the release script writes it, byte for byte.
TEST(UpdateFeed, ReadsTheManifestFormat)
{
    // The signature covers these exact bytes: a changed order, space or line end would make every
    // manifest signed in the old form fail to open or to parse.
    const QByteArray text = "org.tessary.Tessary release manifest 2\nversion: 1.2\nbuild: 58\nlength: 8\n"
                            "sha256: " + QCryptographicHash::hash("the file", QCryptographicHash::Sha256).toHex() + "\n"
                            "name: tessary_1.2_amd64.deb\n";
    // The values are given by position, and the first two are both text: swapping version and
    // build in the struct would still compile, and this comparison would catch it.
    EXPECT_EQ(UpdateManifest::text({"1.2", "58", 8, QCryptographicHash::hash("the file", QCryptographicHash::Sha256),
                                    "tessary_1.2_amd64.deb"}),
              text);
    // Opening checks the signature over the raw bytes as well as the format; without a manifest,
    // the error says why.
    const auto opened = UpdateManifest::open(text, releaseKey().sign(text), releaseKey().publicKey);
    ASSERT_TRUE(opened.manifest) << opened.error.toStdString();
    EXPECT_EQ(opened.manifest->fileName, "tessary_1.2_amd64.deb");
    EXPECT_EQ(opened.manifest->build, "58");
    EXPECT_EQ(opened.manifest->version, "1.2");
    EXPECT_EQ(opened.manifest->length, 8);
}

TEST(UpdateFeed, OffersTheHighestBuildAboveOurs)
{
    // The highest build stands in the middle, so taking the first or the last entry would not
    // pass.
    const auto releases = read(feed({release("56"), release("58"), release("57")})).releases;
    ASSERT_EQ(builds(releases), QStringList({"56", "58", "57"}));
    EXPECT_EQ(UpdateFeed::newest(releases, "57", {}, false)->build, "58");
    // A build equal to ours is not offered, even when the user asks.
    EXPECT_FALSE(UpdateFeed::newest(read(feed({release("57")})).releases, "57", {}, true));
    // Compared as text, 1.9 would win; as numbers, 1.10 does.
    EXPECT_EQ(UpdateFeed::newest(read(feed({release("1.10"), release("1.9")})).releases, "1.2", {}, false)->build, "1.10");
}

TEST(UpdateFeed, ASkippedBuildIsOfferedOnlyWhenTheUserAsks)
{
    const auto releases = read(feed({release("58"), release("59")})).releases;
    // Skipping 59 does not hide 58, which is still above the running 57. When the user asks, the
    // skipped build counts again and wins as the higher one.
    EXPECT_EQ(UpdateFeed::newest(releases, "57", "59", false)->build, "58");
    EXPECT_EQ(UpdateFeed::newest(releases, "57", "59", true)->build, "59");
    EXPECT_FALSE(UpdateFeed::newest(read(feed({release("58")})).releases, "57", "58", false));
}

TEST(UpdateFeed, LeavesOutItemsWithMissingOrOddValues)
{
    // Each item spoils one value and has a build of its own, so none is left out merely as a
    // duplicate of another.
    Item oddBuild = release("61");
    oddBuild.build = "61-beta";
    Item httpUrl = release("62");
    httpUrl.url = "http://127.0.0.1/Tessary.tar.xz";
    Item noLength = release("63");
    noLength.length = 0;
    Item hugeLength = release("64");
    // The cast comes before the shift: 1 << 40 does not fit an int of 32 bits.
    hugeLength.length = qint64(1) << 40;
    Item shortSignature = release("65");
    shortSignature.signature = QByteArray(63, 'x');
    Item noSignature = release("66");
    noSignature.signature = QByteArray();
    Item noManifest = release("67");
    noManifest.manifest = QByteArray();
    const auto reading = read(feed({oddBuild, httpUrl, noLength, hugeLength, shortSignature, noSignature, noManifest, release("58")}));
    EXPECT_TRUE(reading.error.isEmpty());
    // Seven faulty items cost only themselves: the good one at the end of the feed is still read.
    EXPECT_EQ(builds(reading.releases), QStringList({"58"}));
    EXPECT_EQ(reading.ignored.size(), 7) << reading.ignored.join('\n').toStdString();

    // Bad base64, and items without an enclosure or with two.
    const Item good = release("68");
    QByteArray text = feed({good});
    // Replaces the encoded signature in the finished document, since an Item holds raw bytes and
    // could not carry bad base64. The feed as a whole stays readable, so there is no error.
    text.replace(good.signature.toBase64(), "!!not base64!!");
    EXPECT_TRUE(read(text).releases.isEmpty());
    EXPECT_TRUE(read(text).error.isEmpty());
    const QByteArray twoEnclosures = R"(<rss version="2.0"><channel><item><title>x</title>
        <enclosure url="https://127.0.0.1/a" length="1"/><enclosure url="https://127.0.0.1/b" length="1"/></item>
        <item><title>y</title></item></channel></rss>)";
    EXPECT_EQ(read(twoEnclosures).ignored.size(), 2);
}

// What the feed says of a release cannot make it another release: release 56 labelled as 58, a
// manifest changed after signing or signed with another key, a file of another length, all are
// left out before anything is offered or fetched.
TEST(UpdateFeed, ARelabelledOrTamperedReleaseIsLeftOut)
{
    // Need not belong to a file of 8 bytes: reading a feed fetches nothing, so only the form of
    // the digest matters here.
    const QByteArray digest = QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex();
    // Varies the version, the length or the name and keeps the rest valid, so each refusal can be
    // laid to the part that was changed.
    const auto manifest = [&](const QByteArray& version, const QByteArray& length, const QByteArray& name = "tessary.deb") {
        return "org.tessary.Tessary release manifest 2\nversion: " + version + "\nbuild: 58\nlength: " + length + "\nsha256: " + digest
            + "\nname: " + name + "\n";
    };
    const auto named = [&](const QByteArray& name) { return signedManifest(manifest("1.2", "8", name)); };
    QByteArray firstKind = manifest("1.2", "8");
    // Cuts the text where the name's line begins. The replacement is as long as what it replaces,
    // so the position found is right whether it is looked up before or after.
    firstKind.replace("manifest 2", "manifest 1").truncate(firstKind.indexOf("name: "));
    Item relabelled = release("56");
    relabelled.build = "58";
    Item revoiced = release("56");
    revoiced.shortVersion = "1.58";
    Item lengthened = release("56");
    lengthened.length += 1;
    // Manifest and label are changed together and agree with each other; only the signature, still
    // that of build 56, gives it away.
    Item edited = release("56");
    edited.manifest.replace("build: 56", "build: 58");
    edited.build = "58";
    Item otherKey = release("58");
    otherKey.signature = SigningKey().sign(otherKey.manifest);
    Item extraLine = release("58");
    extraLine.manifest += "note: more\n";
    // Signed again after the line is added: with the old signature the item would be refused for
    // that, and the extra line would not be tested.
    extraLine.signature = releaseKey().sign(extraLine.manifest);
    // Unsigned, because 0x90 is 144 and would not fit a signed char inside braces. The closing 0
    // ends the text where QByteArray stops reading.
    const unsigned char mac[] = {'1', '.', '2', 0x90, 0}; // a Latin-1 byte, not UTF-8
    // Each reason is a part of the message expected, so an item refused on other grounds fails its
    // case. The name with a NUL gives its size, 7 + 1 + 4 = 12, or it would end at "tessary"; 252
    // letters and ".deb" make 256 bytes, one over the limit. The half character 0xC3 would form a
    // valid letter with the 0xA9 that opens the name if the lines were decoded together.
    const std::tuple<const char*, Item, const char*> cases[] = {
        {"release 56 labelled build 58", relabelled, "labels it otherwise than its signed manifest, which names build 56"},
        {"release 56 labelled version 1.58", revoiced, "labels it otherwise"},
        {"a length other than the manifest's", lengthened, "labels it otherwise"},
        {"a manifest edited after signing", edited, "is not signed by the Tessary developers"},
        {"a manifest signed with another key", otherKey, "is not signed by the Tessary developers"},
        {"a manifest with a line more", extraLine, "is not a release manifest"},
        {"a huge length", signedManifest(manifest("1.2", "99999999999999")), "length that is out of range"},
        {"a length over the largest download", signedManifest(manifest("1.2", QByteArray::number(UpdateFeed::maxDownloadBytes + 1))),
         "length that is out of range"},
        {"a length with a sign", signedManifest(manifest("1.2", "+8")), "length that is out of range"},
        {"a version with a line feed", signedManifest(manifest("1.2\nbuild: 99", "8")), "is not a release manifest"},
        {"a version with an escape", signedManifest(manifest("1.2\x1b[2J", "8")), "version that cannot be shown"},
        {"a version with a tab", signedManifest(manifest("1.2\t", "8")), "version that cannot be shown"},
        {"a version with a bidirectional override", signedManifest(manifest("1.2\u202e", "8")), "version that cannot be shown"},
        {"a version that is not UTF-8", signedManifest(manifest(reinterpret_cast<const char*>(mac), "8")), "version that cannot be shown"},
        // Cut in the middle of a character: never joined to what follows.
        {"a version ending in half a character", signedManifest(manifest("1.2\xc3", "8", "\xa9.deb")), "version that cannot be shown"},
        {"an empty version", signedManifest(manifest("", "8")), "version that cannot be shown"},
        {"an over-long manifest", signedManifest(manifest(QByteArray(2000, '1'), "8")), "longer than 1024 bytes"},
        {"a digest in capitals", signedManifest(manifest("1.2", "8").replace(digest, digest.toUpper())), "no SHA-256 digest"},
        {"a manifest of the first kind, which names no file", signedManifest(firstKind), "is not a release manifest of this kind"},
        {"an empty name", named(""), "names no file"},
        {"a name with a folder", named("../bin/tessary"), "names a file inside a folder"},
        {"a hidden name", named(".profile"), "names a hidden file"},
        {"the parent folder's name", named(".."), "names a hidden file"},
        {"a name with an escape", named("tessary\x1b[2J.deb"), "names a file that cannot be shown"},
        {"a name with a NUL", named(QByteArray("tessary\0.deb", 12)), "names a file that cannot be shown"},
        {"a name ending in half a character", named("tessary.deb\xc3"), "names a file that cannot be shown"},
        {"a name with a bidirectional override", named("tessary\u202egpj.desktop"), "names a file that cannot be shown"},
        {"a name with a space at its end", named("tessary.deb "), "names a file that cannot be shown"},
        {"a name over 255 bytes", named(QByteArray(252, 'a') + ".deb"), "names a file whose name is too long"},
    };
    for (const auto& [what, item, reason] : cases) {
        const auto reading = read(feed({item}));
        EXPECT_TRUE(reading.releases.isEmpty()) << what;
        // Each item is alone in its feed, so the one reason is its own. The count is asserted
        // because first() needs an entry.
        ASSERT_EQ(reading.ignored.size(), 1) << what;
        EXPECT_TRUE(reading.ignored.first().contains(QString::fromUtf8(reason))) << what << ": " << reading.ignored.first().toStdString();
    }
    // The same manifest, rightly labelled, is read.
    EXPECT_EQ(builds(read(feed({signedManifest(manifest("1.2", "8"))})).releases), QStringList({"58"}));
}

// Two entries under one build cannot both be ours: neither is offered, the others still are.
TEST(UpdateFeed, ABuildListedTwiceIsLeftOut)
{
    // Rightly signed, with the same build and version 1.58 as release("58"); only file and address
    // differ, so nothing but the repeated build speaks against either.
    Item again = releaseKey().release("another file", "58", "1.58", "https://127.0.0.1/other.tar.xz");
    const auto reading = read(feed({release("58"), release("57"), again}));
    EXPECT_EQ(builds(reading.releases), QStringList({"57"}));
    EXPECT_EQ(reading.ignored.size(), 2);
    // With both entries for 58 gone, only the running build is left, and that is no update.
    EXPECT_FALSE(UpdateFeed::newest(reading.releases, "57", {}, true));
}

TEST(UpdateFeed, RefusesADocumentThatIsNotOurs)
{
    // The binary case gives its size because its first byte is 0, which would otherwise end the
    // text at once. The large one is well-formed, and its title alone fills maxFeedBytes, so the
    // tags around it put it over the limit.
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
        const auto reading = read(document);
        // A refused document gives an error and no releases, unlike a faulty item, which is only
        // listed as ignored.
        EXPECT_FALSE(reading.error.isEmpty()) << what;
        EXPECT_TRUE(reading.releases.isEmpty()) << what;
    }
    // A document type after a valid item still refuses the whole feed.
    EXPECT_TRUE(read(feed({release("58")}).replace("<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<!DOCTYPE rss>")).releases.isEmpty());
}

TEST(UpdateFeed, AnEmptyChannelIsNoReleaseAndNoError)
{
    const auto reading = read(feed({}));
    // A channel without items is a valid answer, unlike the document without a channel, which is
    // refused above.
    EXPECT_TRUE(reading.error.isEmpty());
    EXPECT_TRUE(reading.releases.isEmpty());
    EXPECT_TRUE(reading.ignored.isEmpty());
}

}

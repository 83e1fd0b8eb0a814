/*
 * Tests the advice on whether an encode quality is too low or higher than it need be. The early
 * tests feed judge and fitted with callbacks whose scores and sizes are known, and check which
 * qualities are asked for as well as the answer. The later ones write real JPEG and GIF files to a
 * temporary folder and run measure and diagnosis on them. An Answer carries the score at the
 * current quality with a verdict, which diagnosisFor turns into text and a remedy.
 */
#include "BrevixCore/Pipeline/Quality/QualityHeadroom.h"

#include "BrevixCore/Settings/CompressionSettings.h"
#include "SyntheticPhoto.h"
#include "support/PictureFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using QualityHeadroom::Answer;
using QualityHeadroom::Trial;
using QualityHeadroom::Verdict;

namespace {

// Trials from a table (a quality missing from it fails), recording the qualities asked for.
struct FakeTrials {
    // Keys are looked up by exact double value, so they must equal the qualities the ladder asks
    // for; one that is slightly off would count as a failed trial.
    std::map<double, Trial> table;
    std::vector<double> asked;

    QualityHeadroom::TrialAt fn()
    {
        // The callback holds this object by pointer, so the FakeTrials must stay alive and in
        // place for as long as the callback is used.
        return [this](double q) -> std::optional<Trial> {
            asked.push_back(q);
            const auto it = table.find(q);
            return it == table.end() ? std::nullopt : std::optional<Trial>(it->second);
        };
    }
};

}

// The cases pin the limits of the ladder. A starting score of 0.95 is left alone, 0.90 sends it up
// through 0.75, 0.85 and 0.9, and 0.98 sends it down to 0.4 and then 0.5. Another point holds at
// 0.97 but not at 0.969. Walking down, the first point that holds ends the walk even when its
// saving is too small: 960 of 1000 bytes saves 4 %, so 0.5 is not tried although it would save 10
// %.
TEST(QualityHeadroom, LadderWalks)
{
    const struct {
        const char* name;
        double quality;
        std::map<double, Trial> table;
        std::optional<Answer> answer;
        std::vector<double> asked;
    } cases[] = {
        {"in between is well judged at once", 0.6, {{0.6, {1000, 0.95}}},
         Answer{0.95, Verdict::wellJudged()}, {0.6}},
        {"softens: higher points in order until one holds", 0.6,
         {{0.6, {1000, 0.90}}, {0.75, {1300, 0.96}}, {0.85, {1600, 0.97}}, {0.9, {1900, 0.99}}},
         Answer{0.90, Verdict::softens(0.85)}, {0.6, 0.75, 0.85}},
        {"softens: a failing point is skipped", 0.6,
         {{0.6, {1000, 0.90}}, {0.85, {1600, 0.98}}},
         Answer{0.90, Verdict::softens(0.85)}, {0.6, 0.75, 0.85}},
        {"softens: nothing holds", 0.6,
         {{0.6, {1000, 0.90}}, {0.75, {1300, 0.96}}, {0.85, {1600, 0.96}}, {0.9, {1900, 0.969}}},
         Answer{0.90, Verdict::wellJudged()}, {0.6, 0.75, 0.85, 0.9}},
        {"softens at 0.9 or above has nowhere to go", 0.9, {{0.9, {1000, 0.80}}},
         Answer{0.80, Verdict::wellJudged()}, {0.9}},
        {"room to spare at the lowest point that holds", 0.75,
         {{0.75, {1000, 0.99}}, {0.4, {700, 0.96}}, {0.5, {800, 0.97}}},
         Answer{0.99, Verdict::roomToSpare(0.5, 200)}, {0.75, 0.4, 0.5}},
        {"room too small to advise: later points not tried", 0.6,
         {{0.6, {1000, 0.98}}, {0.4, {960, 0.97}}, {0.5, {900, 0.99}}},
         Answer{0.98, Verdict::wellJudged()}, {0.6, 0.4}},
        {"a saving of exactly 5 % is advised", 0.6,
         {{0.6, {1000, 0.98}}, {0.4, {950, 0.975}}},
         Answer{0.98, Verdict::roomToSpare(0.4, 50)}, {0.6, 0.4}},
        {"a larger file at the lower point is no saving", 0.6,
         {{0.6, {1000, 0.98}}, {0.4, {1200, 0.975}}},
         Answer{0.98, Verdict::wellJudged()}, {0.6, 0.4}},
        {"room at 0.4 or below has nowhere to go", 0.4, {{0.4, {1000, 0.98}}},
         Answer{0.98, Verdict::wellJudged()}, {0.4}},
        {"a failed baseline gives no answer", 0.6, {}, std::nullopt, {0.6}},
    };
    for (const auto& c : cases) {
        FakeTrials trials{c.table, {}};
        EXPECT_EQ(QualityHeadroom::judge(c.quality, trials.fn()), c.answer) << c.name;
        EXPECT_EQ(trials.asked, c.asked) << c.name;
    }
}

TEST(QualityHeadroom, DiagnosisTexts)
{
    // A softening is reported at the current quality, 60, while the remedy sets the higher one,
    // 0.85.
    const auto softens = QualityHeadroom::diagnosisFor(Answer{0.9, Verdict::softens(0.85)}, 0.6);
    ASSERT_TRUE(softens);
    EXPECT_EQ(*softens, (Diagnosis{Diagnosis::Verdict::win, QStringLiteral("Softens at quality 60"),
                                   Remedy::setQuality(0.85), true}));

    // With room to spare the text names the advised quality, 50, not the current 75, and the last
    // field of the Diagnosis is false where softening has true.
    const auto room = QualityHeadroom::diagnosisFor(Answer{0.99, Verdict::roomToSpare(0.5, 200)}, 0.75);
    ASSERT_TRUE(room);
    EXPECT_EQ(*room, (Diagnosis{Diagnosis::Verdict::win, QStringLiteral("Looks the same at quality 50"),
                                Remedy::setQuality(0.5), false}));

    // Halves round away from zero.
    EXPECT_EQ(QualityHeadroom::diagnosisFor(Answer{0.9, Verdict::softens(0.9)}, 0.625)->finding,
              QStringLiteral("Softens at quality 63"));
    EXPECT_EQ(QualityHeadroom::diagnosisFor(Answer{0.95, Verdict::wellJudged()}, 0.6), std::nullopt);
}

TEST(QualityHeadroom, TargetSizeSearch)
{
    std::vector<double> asked;
    // A file's size grows with quality: 1000 bytes at 1.0.
    const auto encode = [&asked](double q) -> std::optional<QByteArray> {
        asked.push_back(q);
        return QByteArray(qsizetype(1000 * q), 'x');
    };
    // A target of 0 means no size limit: the file at 0.8 comes back after one encode.
    EXPECT_EQ(QualityHeadroom::fitted(0.8, 0, encode)->size(), 800);
    EXPECT_EQ(asked.size(), 1u);

    asked.clear();
    EXPECT_EQ(QualityHeadroom::fitted(0.8, 900, encode)->size(), 800) << "already fits: no search";
    EXPECT_EQ(asked.size(), 1u);

    asked.clear();
    // The first encode gives 800 bytes, over the 300 allowed, so eight more follow. The result has
    // to come within 3 bytes of the limit without passing it.
    const auto fit = QualityHeadroom::fitted(0.8, 300, encode);
    EXPECT_EQ(asked.size(), 9u);
    ASSERT_TRUE(fit);
    EXPECT_LE(fit->size(), 300);
    EXPECT_GE(fit->size(), 297);

    asked.clear();
    const auto smallest = QualityHeadroom::fitted(0.8, 10, encode);
    ASSERT_TRUE(smallest);
    // The last quality asked for is also the lowest here, and its file is returned although it is
    // over the limit, rather than no file.
    EXPECT_EQ(smallest->size(), qsizetype(1000 * asked.back())) << "none fits: the smallest step";

    int calls = 0;
    const auto failsLater = [&calls](double q) -> std::optional<QByteArray> {
        // The first call gives 800 bytes, over the limit of 100, so the search goes on and meets
        // this failure. One failed encode ends it with no file, even though two earlier ones
        // worked.
        if (++calls == 3)
            return std::nullopt;
        return QByteArray(qsizetype(1000 * q), 'x');
    };
    EXPECT_EQ(QualityHeadroom::fitted(0.8, 100, failsLater), std::nullopt);
}

// The measure over real files: a photo-like JPEG stored turned, with its EXIF orientation. The
// encode turns it upright, so only a measure against the source as the viewer sees it scores it:
// stored sideways it would have no score, stored upside down it would score as softened.
TEST(QualityHeadroom, MeasuresARealFileAsTheViewerSeesIt)
{
    QTemporaryDir dir;
    const QImage picture = SyntheticPhoto::photo(480, 320).toQImage();
    // Stores the picture turned and tags it with the matching orientation, so that each file shows
    // the same upright picture: 1 is the plain layout, 3 is upside down, and 6 and 8 lie on their
    // side with width and height swapped.
    const auto turnedFile = [&](int orientation) {
        PictureFixtures::Metadata metadata;
        metadata.orientation = orientation;
        const QByteArray jpeg = PictureFixtures::jpeg(PictureFixtures::storedForOrientation(picture, orientation), 95);
        return PictureFixtures::write(dir.filePath(QStringLiteral("turned-%1.jpg").arg(orientation)),
                                      PictureFixtures::withMetadata(jpeg, metadata));
    };
    CompressionSettings jpeg;
    jpeg.format = OutputFormat::jpeg;
    jpeg.quality = 0.75;
    const std::optional<Answer> upright = QualityHeadroom::measure(turnedFile(1), jpeg);
    ASSERT_TRUE(upright);
    EXPECT_GT(upright->score, 0.8);
    EXPECT_LE(upright->score, 1.0);
    // Turned files hold the same picture: they score as the upright one does (the stored pixels,
    // compared upside down, would score far lower).
    for (const int orientation : {3, 6, 8}) {
        const std::optional<Answer> answer = QualityHeadroom::measure(turnedFile(orientation), jpeg);
        ASSERT_TRUE(answer) << orientation;
        // Each file is compressed at 95 in its stored layout, so the decoded pixels need not match
        // exactly and the scores are only expected to be close.
        EXPECT_NEAR(answer->score, upright->score, 0.01) << orientation;
    }
}

// Where the output is meant to differ from the source (a watermark, another size), a pixel
// comparison says nothing about quality: no answer and no advice, never a false "Softens at".
TEST(QualityHeadroom, NoAdviceWhereThePixelsAreMeantToDiffer)
{
    QTemporaryDir dir;
    const QString photo = PictureFixtures::write(dir.filePath(QStringLiteral("photo.jpg")),
        PictureFixtures::jpeg(SyntheticPhoto::photo(480, 320).toQImage(), 95));
    const QString gif = PictureFixtures::write(dir.filePath(QStringLiteral("moving.gif")), PictureFixtures::gif(64, 48, 3));
    // Without its last 400 bytes the JPEG lacks its end marker and the tail of its image data.
    const QString truncated = PictureFixtures::write(dir.filePath(QStringLiteral("cut.jpg")),
        PictureFixtures::jpeg(SyntheticPhoto::photo(480, 320).toQImage(), 95).chopped(400));
    Watermark mark;
    mark.text = QStringLiteral("© Ada");

    struct Case {
        const char* name;
        QString path;
        std::function<void(CompressionSettings&)> change;
    };
    const Case cases[] = {
        {"a watermark", photo, [&](CompressionSettings& s) { s.watermark = mark; }},
        {"a long-edge limit that reduces it", photo, [](CompressionSettings& s) { s.maxLongEdge = 240; }},
        {"an exact box of another shape", photo,
         [](CompressionSettings& s) { s.keepAspectRatio = false, s.resizeWidth = 200, s.resizeHeight = 200; }},
        {"PNG output", photo, [](CompressionSettings& s) { s.format = OutputFormat::png; }},
        {"several frames", gif, [](CompressionSettings&) {}},
        {"a truncated file", truncated, [](CompressionSettings&) {}},
        {"a missing file", dir.filePath(QStringLiteral("gone.jpg")), [](CompressionSettings&) {}},
    };
    for (const Case& c : cases) {
        CompressionSettings s;
        s.format = OutputFormat::jpeg;
        // The unchanged photo is measured at this same quality at the end of the test, so a
        // missing answer in the loop comes from the case's change or file.
        s.quality = 0.4;
        c.change(s);
        EXPECT_EQ(QualityHeadroom::measure(c.path, s), std::nullopt) << c.name;
        EXPECT_EQ(QualityHeadroom::diagnosis(c.path, s), std::nullopt) << c.name;
    }
    // The same photo without those changes is measured.
    CompressionSettings plain;
    plain.format = OutputFormat::jpeg;
    plain.quality = 0.4;
    EXPECT_TRUE(QualityHeadroom::measure(photo, plain));
}

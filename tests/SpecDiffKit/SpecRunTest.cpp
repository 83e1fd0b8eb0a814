// The ready-made run over a scripted page, and its report.
#include "SpecDiffKit/FakeContractPage.h"

#include "SpecDiffKit/SpecRun.h"
#include "support/WaitFor.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace SpecDiff;

namespace {

// The order matters: both tests expect their results, and the calls to the app, to come as "done"
// then "queued".
const QList<Scene> scenes{Scene::make("done", "done", "grid", "off"), Scene::make("queued", "queued", "grid", "off")};

// Builds a textless fact at y 10, sized 100 by 20. Only the tag and x vary, so two facts with the
// same tag can differ in position alone.
SpecFact fact(const QString& tag, double x = 10)
{
    return SpecFact{tag, true, QString(), x, 10, 100, 20};
}

}

TEST(SpecRun, AContractThatDescribedNothingSkipsEveryScenePassesAndNeverAsksTheApp)
{
    QTemporaryDir folder;
    const QString mockup = folder.filePath("mockup.html");
    // The temporary QFile closes at the end of the statement and leaves an empty file, so the
    // mockup path names something that exists.
    QFile(mockup).open(QIODevice::WriteOnly);
    FakeContractPage::Record record;
    QString err;
    QTextStream errStream(&err);
    // An empty optional means that no result has arrived yet, which a result without findings
    // could not show.
    std::optional<SpecRun::Result> result;
    int asked = 0;
    // Declared after everything its callbacks capture by reference, so it is destroyed before
    // them.
    auto run = SpecRun::run(
        std::make_unique<FakeContractPage>(record, [](const QString&) { return Evaluation{}; }), mockup, scenes,
        Exceptions(), true, std::nullopt,
        [&](const Scene&) {
            ++asked;
            return SpecFacts();
        },
        [&](const SpecRun::Result& r) { result = r; }, [](const QString&) { FAIL(); }, errStream);
    // Asserted rather than expected, because the lines below dereference the result.
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }, 5000));
    EXPECT_EQ(*result, (SpecRun::Result{{}, 0, {"done", "queued"}}));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(SpecRun::report(*result, "/c/design/brevix-mockup.html"),
              QStringLiteral("spec-diff \u00B7 contract /c/design/brevix-mockup.html\n"
                             "  \u26A0\uFE0F  scene \"done\": the contract produced no facts \u2014 NOT COMPARED\n"
                             "  \u26A0\uFE0F  scene \"queued\": the contract produced no facts \u2014 NOT COMPARED\n"
                             "  \u2713 0 fact(s) compared, no differences"));
}

TEST(SpecRun, ComparesEachDescribedSceneWithItsWindowAndKeepsTheFindingsOrder)
{
    ContractCapture capture;
    capture.facts["done"] = {{"deck", fact("deck")}, {"rail", fact("rail")}};
    // The height differs from the 960 passed to compare, which gives "done" its window finding.
    // "queued" gets no window here, and no window finding is expected for it.
    capture.windows["done"] = WindowFact{1280, 900};
    // Described with no facts: compared, so every app fact is extra.
    capture.facts["queued"] = {};
    QStringList asked;
    const SpecRun::Result result = SpecRun::compare(
        capture, scenes, Exceptions(), true, WindowFact{1280, 960}, [&](const Scene& scene) {
            // The same facts answer both scenes. In "done" the deck is at 20 against the
            // contract's 10 and the rail matches; in "queued" both are extra.
            asked.append(scene.name);
            return SpecFacts{{"deck", fact("deck", 20)}, {"rail", fact("rail")}};
        });
    EXPECT_EQ(asked, (QStringList{"done", "queued"}));
    // Both compared facts belong to "done", since "queued" describes none.
    EXPECT_EQ(result.compared, 2);
    EXPECT_TRUE(result.skippedScenes.isEmpty());
    ASSERT_EQ(result.findings.size(), 4);
    using Kind = Finding::Kind;
    EXPECT_EQ(result.findings[0].kind, Kind::windowSize);
    EXPECT_EQ(result.findings[1].kind, Kind::position);
    EXPECT_EQ(result.findings[2].kind, Kind::extraInApp);
    EXPECT_EQ(result.findings[3].kind, Kind::extraInApp);

    const QStringList lines = SpecRun::report(result, "m.html").split('\n');
    // That makes 15 lines: the heading, four for the window finding with its extra warning, three
    // for each of the other three findings, and the closing total.
    ASSERT_EQ(lines.size(), 1 + 4 + 3 * 3 + 1);
    EXPECT_EQ(lines[1], QStringLiteral("  \u2717 [done] WINDOW (window)"));
    EXPECT_TRUE(lines[2].startsWith("      contract: "));
    EXPECT_TRUE(lines[3].startsWith("      app:      "));
    EXPECT_EQ(lines[4], QStringLiteral("      \u26A0\uFE0F the frames disagree \u2014 every other finding in this scene "
                                       "was measured against a different origin"));
    EXPECT_EQ(lines[5], QStringLiteral("  \u2717 [done] POSITION deck"));
    EXPECT_EQ(lines[8], QStringLiteral("  \u2717 [queued] NOT IN CONTRACT deck"));
    EXPECT_EQ(lines.last(), QStringLiteral("  4 difference(s) over 2 fact(s)"));
}

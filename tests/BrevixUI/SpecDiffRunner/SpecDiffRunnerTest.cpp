// The spec-diff runner on a scripted page and given app facts: its heading, skip lines, filter
// lines and summary, its status; and the staging of its scenes on the sample batch.
#include "SpecDiffKit/FakeContractPage.h"

#include "BrevixUI/SpecDiffRunner/SpecDiffRunner.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace SpecDiff;

namespace {

// Everything but tag, text and x is fixed, so two facts with the same tag can differ in text or in
// horizontal position alone. The default prints as 100×28 @10,20 in the filter's lines.
SpecFact fact(const QString& tag, const QString& text, double x = 10)
{
    return SpecFact{tag, true, text, x, 20, 100, 28};
}

struct Printed
{
    // Stays at -1 until the runner returns, which keeps an unset status apart from the 0 and 1 the
    // tests expect.
    int status = -1;
    QString out;
    QString err;
};

// Runs the part of the runner that follows the capture, with no page involved and an empty
// exception list, so no finding is excused. The app's facts come from the map by scene name;
// asked, when given, collects the scenes whose app facts were requested, in order.
Printed afterCapture(const ContractCapture& capture, const std::optional<QString>& filter,
                     const std::map<QString, SpecFacts>& app, QStringList* asked = nullptr)
{
    Printed printed;
    QTextStream out(&printed.out);
    QTextStream err(&printed.err);
    printed.status = SpecDiffRunner::afterCapture(capture, Exceptions(), filter, [&](const Scene& scene) {
        if (asked)
            asked->append(scene.name);
        const auto found = app.find(scene.name);
        // A scene missing from the map yields no facts, as if the app had shown nothing tagged.
        return found == app.end() ? SpecFacts() : found->second;
    }, out, err);
    out.flush();
    err.flush();
    return printed;
}

}

TEST(SpecDiffRunner, OneFindingPrintsItsGroupTheTotalAndTheClosingLines)
{
    ContractCapture capture;
    // Facts are keyed by scene and then by tag. Three of the five scenes get none here, which is
    // what brings out the skip lines.
    capture.facts["done"] = {{"rail.foot.primary", fact("rail.foot.primary", "Save all")}};
    capture.facts["working"] = {{"rail.foot.cancel", fact("rail.foot.cancel", "Cancel")}};
    QStringList asked;
    const Printed printed = afterCapture(capture, std::nullopt,
                                         {{"done", {{"rail.foot.primary", fact("rail.foot.primary", "Save images")}}},
                                          {"working", {{"rail.foot.cancel", fact("rail.foot.cancel", "Cancel")}}}},
                                         &asked);
    // The app is not asked about a scene the contract has no facts for.
    EXPECT_EQ(asked, (QStringList{"done", "working"}));
    EXPECT_EQ(printed.status, 1);
    // The whole output is pinned, so a change of wording, spacing or order shows here. Two facts
    // are compared, one in each scene; the Cancel pair agrees and prints nothing, which leaves the
    // single text finding.
    EXPECT_EQ(printed.out, QStringLiteral(
        "\u26A0\uFE0F  scene queued: the contract produced no facts, skipped\n"
        "\u26A0\uFE0F  scene changed: the contract produced no facts, skipped\n"
        "\u26A0\uFE0F  scene picture: the contract produced no facts, skipped\n"
        "TEXT: 1\n"
        "  [done] rail.foot.primary\n"
        "      contract: \"Save all\"\n"
        "      app:      \"Save images\"\n"
        "\n"
        "1 finding(s) across 2 compared fact(s).\n"
        "If a difference is CORRECT, add it to the exception list with a reason:\n"
        "a differ that can be silenced without saying why stops being read.\n"));
    EXPECT_TRUE(printed.err.isEmpty());
}

TEST(SpecDiffRunner, GroupsByKindInTheirOrderKeepingSceneOrderWithinAGroup)
{
    ContractCapture capture;
    // Four findings come out of this. In done, deck is in the contract alone and extra in the app
    // alone; in queued, deck sits at 10 in one and 40 in the other, and hero is missing from the
    // app.
    capture.facts["done"] = {{"deck", fact("deck", "")}};
    capture.facts["queued"] = {{"deck", fact("deck", "")}, {"hero", fact("hero", "")}};
    const Printed printed = afterCapture(capture, std::nullopt,
                                         {{"done", {{"extra", fact("extra", "")}}},
                                          {"queued", {{"deck", fact("deck", "", 40)}}}});
    const QStringList lines = printed.out.split('\n');
    // Picks out the group headings, capitals followed by a count, and leaves the indented findings
    // and the summary behind.
    const QStringList headings = lines.filter(QRegularExpression("^[A-Z ]+: \\d+$"));
    EXPECT_EQ(headings, (QStringList{"MISSING IN APP: 2", "POSITION: 1", "NOT IN CONTRACT: 1"}));
    const int missing = lines.indexOf("MISSING IN APP: 2");
    EXPECT_EQ(lines[missing + 1], "  [done] deck");
    // Each finding takes three lines, its tag and then the contract and app sides, so the second
    // one in the group starts three lines after the first. done comes before queued, as in the
    // scene order.
    EXPECT_EQ(lines[missing + 4], "  [queued] hero");
    // The compared count follows the contract's facts: one in done and two in queued make 3. The
    // app's extra fact is a finding but adds nothing to that count.
    EXPECT_TRUE(printed.out.contains("4 finding(s) across 3 compared fact(s).\n"));
}

TEST(SpecDiffRunner, TheFactsFilterListsBothSidesPerTagWithADashForAMissingSide)
{
    ContractCapture capture;
    capture.facts["done"] = {{"rail.foot.primary", fact("rail.foot.primary", "Save images")},
                             {"deck", fact("deck", "")}};
    // rail.group.size exists on the app side alone, so its contract side has to print as a dash.
    // deck is on both sides but does not match the filter.
    const Printed printed = afterCapture(capture, QStringLiteral("rail"),
                                         {{"done", {{"rail.foot.primary", fact("rail.foot.primary", "Save images")},
                                                    {"rail.group.size", fact("rail.group.size", "")},
                                                    {"deck", fact("deck", "")}}}});
    // The two sides are listed even where they agree, and they come out before the skip line of
    // the next scene, so the listing follows the scenes as they are worked through.
    EXPECT_TRUE(printed.out.contains(QStringLiteral(
        "  [done] rail.foot.primary\n"
        "      contract: \u2713 rail.foot.primary \"Save images\" 100\u00D728 @10,20\n"
        "      app:      \u2713 rail.foot.primary \"Save images\" 100\u00D728 @10,20\n"
        "  [done] rail.group.size\n"
        "      contract: \u2014\n"
        "      app:      \u2713 rail.group.size \"\" 100\u00D728 @10,20\n"
        "\u26A0\uFE0F  scene queued:")))
        << printed.out.toStdString();
    // Looks for the tag followed by its contract line, the form a listed fact takes, so deck must
    // not have been let through by the filter.
    EXPECT_FALSE(printed.out.contains("] deck\n      contract"));
}

TEST(SpecDiffRunner, AContractThatDescribedNoSceneComparedNothingAndFails)
{
    QStringList asked;
    // With nothing captured the summary still reports no drift, so the line on the error stream
    // and the status of 1 are what tell this run apart from a real pass.
    const Printed printed = afterCapture(ContractCapture(), std::nullopt, {}, &asked);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(printed.out.endsWith("scene picture: the contract produced no facts, skipped\n"
                                     "\u2713 0 tagged fact(s) compared, no drift.\n"))
        << printed.out.toStdString();
    EXPECT_EQ(printed.err, "spec-diff: the contract described none of the scenes, so nothing was checked\n");
    EXPECT_EQ(printed.status, 1);

    ContractCapture clean;
    // A scene that is present with no facts counts as described, unlike one that is absent, and
    // that is enough for a status of 0.
    clean.facts["done"] = {};
    EXPECT_EQ(afterCapture(clean, std::nullopt, {}).status, 0);
}

TEST(SpecDiffRunner, RunsTheCaptureOnItsPageUnderItsHeading)
{
    QTemporaryDir folder;
    const QString mockup = folder.filePath("brevix-mockup.html");
    // Creates an empty file. The mockup has to exist for the run to go ahead, but its content
    // plays no part, since the fake page answers the scripts.
    QFile(mockup).open(QIODevice::WriteOnly);
    QFile broken(folder.filePath("spec-exceptions.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(R"([{"tag":"deck","kinds":[]}])"); // no reason: nothing is declared
    // Closed before the run, so that the text is on disk when the runner opens the file by name.
    broken.close();

    // Kept outside the page because the runner is handed ownership of the page, which is gone by
    // the time the record is read.
    FakeContractPage::Record record;
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = SpecDiffRunner::run(
        mockup, broken.fileName(), std::nullopt,
        std::make_unique<FakeContractPage>(record,
                                           [](const QString& script) -> std::optional<Evaluation> {
                                               // One scene out of five gets an answer, with no
                                               // facts in it, and the others fail with a script
                                               // error. That single described scene is why the
                                               // status below is 0.
                                               if (script.contains("\"state\":\"queued\""))
                                                   return stringAnswer(R"({"facts":{}})");
                                               return Evaluation{std::nullopt, "ReferenceError: boom"};
                                           }),
        [](const Scene&) { return SpecFacts(); }, outStream, errStream);
    outStream.flush();
    errStream.flush();
    EXPECT_EQ(status, 0);
    // The entry without a reason is left out of the count of declared exceptions. The first
    // scene's skip line follows the heading directly, because its script failed.
    EXPECT_TRUE(out.startsWith(QStringLiteral("spec-diff \u00B7 contract ") + mockup
                               + "\n           0 declared exception(s)\n\n\u26A0\uFE0F  scene done:"))
        << out.toStdString();
    EXPECT_TRUE(out.endsWith("\u2713 0 tagged fact(s) compared, no drift.\n")) << out.toStdString();
    EXPECT_TRUE(err.startsWith("spec: scene done produced nothing \u2014 ReferenceError: boom\n")) << err.toStdString();
    // One script for each of the five scenes: a failed one neither ends the capture nor is tried
    // again.
    EXPECT_EQ(record.scripts.size(), 5);

    // Without a mockup: one line, and the page is never opened.
    FakeContractPage::Record none;
    QString out2, err2;
    QTextStream outStream2(&out2), errStream2(&err2);
    EXPECT_EQ(SpecDiffRunner::run(folder.filePath("missing.html"), broken.fileName(), std::nullopt,
                                  std::make_unique<FakeContractPage>(none, [](const QString&) { return Evaluation{}; }),
                                  [](const Scene&) { return SpecFacts(); }, outStream2, errStream2),
              1);
    errStream2.flush();
    outStream2.flush();
    EXPECT_EQ(err2, "spec-diff: no mockup at " + folder.filePath("missing.html") + "\n");
    // Not even the heading is printed, so the mockup is checked before anything goes to the output
    // stream.
    EXPECT_TRUE(out2.isEmpty());
    EXPECT_TRUE(none.opened.isEmpty());
}

TEST(SpecDiffRunner, StagesEachSceneOnTheSampleBatch)
{
    // Returns a copy, or a default-constructed Scene for an unknown name.
    const auto byName = [](const QString& name) {
        for (const Scene& scene : SpecDiffRunner::scenes())
            if (scene.name == name)
                return scene;
        return Scene();
    };
    QStringList names;
    for (const Scene& scene : SpecDiffRunner::scenes()) {
        names.append(scene.name);
        EXPECT_EQ(scene.layout(), "grid");
        EXPECT_EQ(scene.select(), "off");
    }
    EXPECT_EQ(names, (QStringList{"done", "queued", "working", "changed", "picture"}));
    // The scene's name is not always its state: changed is the done state with a since value
    // added. The keys come out in alphabetical order.
    EXPECT_EQ(byName("changed").harnessJSON(), R"({"layout":"grid","select":"off","since":"changed","state":"done"})");

    const QList<BatchItem> working = SpecDiffRunner::stagedItems(byName("working"), "/x/staged.jpg");
    ASSERT_EQ(working.size(), 6);
    // The six items are split in pairs, two ready, two processing and two queued, and the loop
    // below expects a compressed size on the ready pair alone.
    const ItemStatus::Kind expected[] = {ItemStatus::Kind::ready, ItemStatus::Kind::ready, ItemStatus::Kind::processing,
                                         ItemStatus::Kind::processing, ItemStatus::Kind::queued, ItemStatus::Kind::queued};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(working[i].status.kind, expected[i]) << i;
        EXPECT_EQ(working[i].compressedBytes.has_value(), i < 2) << i;
    }

    const QList<BatchItem> picture = SpecDiffRunner::stagedItems(byName("picture"), "/x/staged.jpg");
    EXPECT_EQ(picture[0].id, 1);
    EXPECT_EQ(picture[0].stagedURL, "/x/staged.jpg");
    EXPECT_EQ(picture[0].sourceFormat, "PNG");
    // The staged path given to stagedItems reaches the first item in the picture scene but not in
    // the done scene, though both calls pass the same one.
    EXPECT_FALSE(SpecDiffRunner::stagedItems(byName("done"), "/x/staged.jpg")[0].stagedURL == "/x/staged.jpg");
    EXPECT_EQ(SpecDiffRunner::stagedItems(byName("changed"), "/x/s.jpg")[0].status.kind, ItemStatus::Kind::saved);
}

// The picture scene opens item 1 on its own with the rail on its own settings.
TEST(SpecDiffRunner, ThePictureSceneWalksItemOneOnItsOwn)
{
    // Relies on picture being the last scene, an order the staging test pins. The path leads to no
    // file, and the facts must still come out without it.
    const SpecFacts facts = SpecDiffRunner::appFacts(SpecDiffRunner::scenes().last(), "/nonexistent/staged.jpg");
    EXPECT_TRUE(facts.contains("deck.zoom"));
    EXPECT_TRUE(facts.contains("rail.scope.name"));
    // The select control belongs to the view of the whole batch, so its tag must be absent once a
    // single item is open.
    EXPECT_FALSE(facts.contains("deck.select"));
}

// The capture's steps on a scripted page: what each kind of answer leaves in the capture, the
// lines a scene that produced nothing writes, the order and one-at-a-time asking, later loads,
// and the failures that end a capture.
#include "SpecDiffKit/FakeContractPage.h"

#include "SpecDiffKit/ContractCaptureRun.h"
#include "support/WaitFor.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace SpecDiff;

namespace {

// The JSON of a single fact without its key, so that tests can place it in a larger answer through
// %1. Its values return as the SpecFact expected in the dump test.
const QString oneFact = QStringLiteral(
    R"({"tag":"deck","shown":true,"text":"","x":0,"y":900,"width":1280,"height":60})");

struct Outcome
{
    // A list and not a single value, because each further load of the page completes the capture
    // once more.
    QList<ContractCapture> completions;
    QStringList failures;
    QString err;
};

// Runs a capture of `scenes` on a fake page until it completes or fails.
class Harness
{
public:
    // The mockup is an empty file: it only has to exist, since the answers come from the callback.
    // With loadsOnOpen false the page never reports that it has loaded unless a test makes it.
    explicit Harness(FakeContractPage::Answer answer, bool loadsOnOpen = true)
    {
        EXPECT_TRUE(m_folder.isValid());
        m_mockup = m_folder.filePath(QStringLiteral("mockup.html"));
        QFile file(m_mockup);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        auto page = std::make_unique<FakeContractPage>(record, std::move(answer), loadsOnOpen);
        // Ownership moves on to the capture run later, so this plain pointer is kept for tests
        // that need to steer the page. It is valid as long as the harness is.
        m_page = page.get();
        m_pageBox = std::move(page);
    }

    // May be called once per harness, since it gives the page away. The second limit is the time
    // for loading and the third the time for each answer, both in milliseconds. The returned
    // reference is to the harness's own outcome, so a test can go on watching it for later
    // completions.
    Outcome& run(const QList<Scene>& scenes, CaptureLimits limits = {10, 2000, 2000}, std::optional<QString> path = {})
    {
        QTextStream err(&outcome.err);
        m_run = std::make_unique<ContractCaptureRun>(
            std::move(m_pageBox), path.value_or(m_mockup), scenes,
            [this](const ContractCapture& capture) { outcome.completions.append(capture); },
            [this](const QString& why) { outcome.failures.append(why); }, err, limits);
        // Runs events until the first completion or failure. The result is not checked here, as
        // the callers' checks on the lists would fail if neither came. Five seconds is longer than
        // the 2000 ms limits, so the capture's own timeouts come first.
        waitFor([this] { return !outcome.completions.isEmpty() || !outcome.failures.isEmpty(); }, 5000);
        err.flush();
        return outcome;
    }

    FakeContractPage& page() { return *m_page; }
    // The record and the outcome are declared before m_run and so destroyed after it, because the
    // running capture's callbacks write to the outcome through this harness.
    FakeContractPage::Record record;
    Outcome outcome;

private:
    // Declared before the page and the run for the same reason: the mockup's folder is removed
    // only once both are gone.
    QTemporaryDir m_folder;
    QString m_mockup;
    FakeContractPage* m_page = nullptr;
    std::unique_ptr<FakeContractPage> m_pageBox;
    std::unique_ptr<ContractCaptureRun> m_run;
};

Scene scene(const QString& name)
{
    // Only the name differs between scenes made here; their harness entries, and so their scripts,
    // are the same unless a test adds to them.
    return Scene::make(name, QStringLiteral("done"), QStringLiteral("grid"), QStringLiteral("off"));
}

}

TEST(SpecDiffScene, TheHarnessIsSortedCompactJSONWhateverTheOrderOfItsEntries)
{
    Scene a{QStringLiteral("a"), {}};
    // Filled in an order that is not alphabetical, so the sorted text below cannot come from
    // insertion order.
    a.harness.emplace(QStringLiteral("state"), QStringLiteral("done"));
    a.harness.emplace(QStringLiteral("layout"), QStringLiteral("grid"));
    a.harness.emplace(QStringLiteral("select"), QStringLiteral("off"));
    const Scene b = Scene::make(QStringLiteral("b"), QStringLiteral("done"), QStringLiteral("grid"), QStringLiteral("off"));
    EXPECT_EQ(a.harnessJSON(), QStringLiteral(R"({"layout":"grid","select":"off","state":"done"})"));
    // The two scenes have different names and equal scripts: the name is not sent to the page.
    EXPECT_EQ(a.script(), b.script());
    // JSON.stringify turns the dump into one string on the page's side, which is the form that
    // ContractDump then reads.
    EXPECT_EQ(a.script(), QStringLiteral(R"(JSON.stringify(window.__specDump({"layout":"grid","select":"off","state":"done"})))"));
    EXPECT_EQ(Scene{}.harnessJSON(), QStringLiteral("{}"));
    EXPECT_EQ(Scene{}.state(), QString());
    // A value cannot break out of its string in the page's script.
    const Scene odd{QStringLiteral("odd"), {{QStringLiteral("state"), QStringLiteral("\"));alert(1);//\u2028")}}};
    // The quote inside the value gains a backslash and so stays part of the string. U+2028 is
    // passed through as the character itself, which JSON allows.
    EXPECT_EQ(odd.harnessJSON(), QStringLiteral(R"({"state":"\"));alert(1);//)") + QChar(0x2028) + QStringLiteral("\"}"));
}

TEST(ContractDump, ReadsStrictly)
{
    // The facts must be an object. The window may be missing or null, but if present it needs both
    // sizes as numbers. Unknown keys are ignored. One fact without a boolean "shown" makes the
    // whole dump unreadable instead of being skipped.
    const struct
    {
        const char* json;
        bool readable;
    } cases[] = {
        {R"({"facts":{}})", true},
        {R"({"facts":{},"window":{"width":1280,"height":960}})", true},
        {R"({"facts":{},"window":null})", true},
        {R"({"facts":{},"extra":1})", true},
        {R"({})", false},
        {R"({"facts":[]})", false},
        {R"({"facts":{},"window":{"width":1280}})", false},
        {R"({"facts":{},"window":{"width":"1280","height":960}})", false},
        {R"({"facts":{"deck":{"tag":"deck","text":"","x":0,"y":0,"width":1,"height":1}}})", false},
        {R"({"facts":{"deck":{"tag":"deck","shown":"true","text":"","x":0,"y":0,"width":1,"height":1}}})", false},
        {R"([])", false},
        {R"(not json)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContractDump::fromJson(c.json).has_value(), c.readable) << c.json;
    const std::optional<ContractDump> dump =
        ContractDump::fromJson(QStringLiteral(R"({"facts":{"deck":%1},"window":{"width":1280,"height":960}})").arg(oneFact).toUtf8());
    ASSERT_TRUE(dump);
    // Stops here on a wrong count, because at() below would throw for a missing key.
    ASSERT_EQ(dump->facts.size(), 1u);
    EXPECT_EQ(dump->facts.at("deck"), (SpecFact{"deck", true, "", 0, 900, 1280, 60}));
    EXPECT_EQ(dump->window, (WindowFact{1280, 960}));
}

TEST(ContractCapture, AnEmptySceneListCompletesWithTwoEmptyMapsOnceThePageHasLoaded)
{
    // This page never answers, yet the capture completes, since an empty list asks nothing. The
    // page is still opened once, as the last check shows.
    Harness harness([](const QString&) { return std::nullopt; });
    const Outcome& outcome = harness.run({});
    ASSERT_EQ(outcome.completions.size(), 1);
    EXPECT_EQ(outcome.completions[0], ContractCapture());
    EXPECT_TRUE(harness.record.scripts.isEmpty());
    EXPECT_EQ(harness.record.opened.size(), 1);
}

TEST(ContractCapture, EachKindOfAnswerLeavesItsSceneInOrOutWithItsLine)
{
    const QString withWindow = QStringLiteral(R"({"facts":{"deck":%1},"window":{"width":1280,"height":960}})").arg(oneFact);
    // A complete fact except for "shown", which makes the dump unreadable.
    const QString noShown = QStringLiteral(
        R"({"facts":{"deck":{"tag":"deck","text":"","x":0,"y":0,"width":1,"height":1}}})");
    // A std::map iterates in key order, so the scenes run as empty, full, nofunction, noshown,
    // notastring, nowindow. The error lines expected below follow that order.
    const std::map<QString, Evaluation> answers{
        {"full", stringAnswer(withWindow)},
        {"empty", stringAnswer(QStringLiteral(R"({"facts":{}})"))},
        {"nowindow", stringAnswer(QStringLiteral(R"({"facts":{"deck":%1}})").arg(oneFact))},
        {"noshown", stringAnswer(noShown)},
        {"nofunction", Evaluation{std::nullopt, QStringLiteral("TypeError: window.__specDump is not a function")}},
        {"notastring", Evaluation{}},
    };
    QList<Scene> scenes;
    for (const auto& [name, answer] : answers)
        scenes.append(scene(name));
    // The page answers by the scene's harness, which holds the scene's name here.
    for (Scene& s : scenes)
        s.harness[QStringLiteral("name")] = s.name;
    // The quotes around the name make the match cover the whole value. The map is captured by
    // reference and outlives the harness, being declared before it.
    Harness harness([&](const QString& script) -> std::optional<Evaluation> {
        for (const auto& [name, answer] : answers)
            if (script.contains(QStringLiteral("\"name\":\"") + name + QLatin1Char('"')))
                return answer;
        return std::nullopt;
    });
    const Outcome& outcome = harness.run(scenes);
    ASSERT_EQ(outcome.completions.size(), 1);
    const ContractCapture& capture = outcome.completions[0];
    // Three of the six scenes give a readable dump. "empty" has an entry with no facts in it,
    // which keeps it apart from a scene that produced nothing and has no entry at all.
    EXPECT_EQ(capture.facts.size(), 3u);
    EXPECT_EQ(capture.facts.at("full").size(), 1u);
    EXPECT_TRUE(capture.facts.at("empty").empty());
    EXPECT_EQ(capture.facts.at("nowindow").size(), 1u);
    // Windows are kept separately: "nowindow" still has its facts but no entry here.
    EXPECT_EQ(capture.windows.size(), 1u);
    EXPECT_EQ(capture.windows.at("full"), (WindowFact{1280, 960}));
    // The page's own error text is used when there is one. An answer that is no string and a dump
    // that cannot be read both give the plain "no __specDump".
    EXPECT_EQ(outcome.err, QStringLiteral("spec: scene nofunction produced nothing \u2014 TypeError: window.__specDump is not a function\n"
                                          "spec: scene noshown produced nothing \u2014 no __specDump\n"
                                          "spec: scene notastring produced nothing \u2014 no __specDump\n"));
    // In the list's order, one at a time, each exactly the dump of its harness.
    QStringList expected;
    for (const Scene& s : scenes)
        expected.append(s.script());
    EXPECT_EQ(harness.record.scripts, expected);
    // At most one question was open at a time, so a scene's answer cannot be affected by the next
    // scene's script.
    EXPECT_EQ(harness.record.mostOutstanding, 1);
}

TEST(ContractCapture, AnUnansweredSceneTimesOutAndTheNextIsAsked)
{
    Harness harness([](const QString& script) -> std::optional<Evaluation> {
        // Returning nothing stands for a page that stays silent, unlike an Evaluation without a
        // value, which is an answer.
        if (script.contains(QStringLiteral("\"state\":\"stuck\"")))
            return std::nullopt;
        return stringAnswer(QStringLiteral(R"({"facts":{}})"));
    });
    const QList<Scene> scenes{Scene::make("stuck", "stuck", "grid", "off"), scene("after")};
    // The answer limit of 50 ms keeps the wait for the silent scene short while loading keeps its
    // 2000.
    const Outcome& outcome = harness.run(scenes, {10, 2000, 50});
    ASSERT_EQ(outcome.completions.size(), 1);
    EXPECT_EQ(outcome.completions[0].facts.size(), 1u);
    // A timeout costs only its own scene: the capture goes on, and "stuck" is left out of the
    // facts instead of ending the run as a failure.
    EXPECT_TRUE(outcome.completions[0].facts.contains("after"));
    EXPECT_EQ(outcome.err, QStringLiteral("spec: scene stuck produced nothing \u2014 timed out\n"));
}

TEST(ContractCapture, ALaterLoadAsksAgainAndCompletesAgain)
{
    int asked = 0;
    Harness harness([&](const QString&) -> std::optional<Evaluation> {
        ++asked;
        // The first answer has no facts and later ones have the deck, so the second completion can
        // only pass if the page was really asked again and no earlier result was reused.
        return stringAnswer(asked == 1 ? QStringLiteral(R"({"facts":{}})") : QStringLiteral(R"({"facts":{"deck":%1}})").arg(oneFact));
    });
    Outcome& outcome = harness.run({scene("done")});
    ASSERT_EQ(outcome.completions.size(), 1);
    EXPECT_TRUE(outcome.completions[0].facts.at("done").empty());
    // Reports another load on the same page, as a reload would, without a second call to run.
    harness.page().finishLoad();
    // Must hold before completions[1] is read below.
    ASSERT_TRUE(waitFor([&] { return outcome.completions.size() == 2; }, 5000));
    EXPECT_EQ(outcome.completions[1].facts.at("done").size(), 1u);
    EXPECT_EQ(asked, 2);
}

TEST(ContractCapture, FailuresEndTheCaptureWithOneLine)
{
    {
        Harness harness([](const QString&) { return std::nullopt; });
        // The mockup's existence is checked before the page is used, so nothing is opened and the
        // wait ends with the failure alone.
        const Outcome& outcome = harness.run({scene("done")}, {}, QStringLiteral("/nonexistent/brevix-mockup.html"));
        EXPECT_EQ(outcome.failures, QStringList{"no mockup at /nonexistent/brevix-mockup.html"});
        EXPECT_TRUE(harness.record.opened.isEmpty());
    }
    {
        Harness harness([](const QString&) { return std::nullopt; }, false);
        // The page opens but never finishes loading. The limit of 50 ms appears in the message as
        // 0.05 s.
        const Outcome& outcome = harness.run({scene("done")}, {10, 50, 2000});
        EXPECT_EQ(outcome.failures, QStringList{"the mockup did not finish loading within 0.05 s"});
        EXPECT_TRUE(outcome.completions.isEmpty());
    }
    {
        Harness harness([](const QString&) { return std::nullopt; }, false);
        // Set before run, since running is what opens the page. The page's own reason is passed on
        // unchanged, and it arrives even though the page would never have finished loading.
        harness.page().breaksOnOpen = QStringLiteral("the browser ended unexpectedly");
        const Outcome& outcome = harness.run({scene("done")});
        EXPECT_EQ(outcome.failures, QStringList{"the browser ended unexpectedly"});
    }
}

// The History window: its plan from the entries (totals, rows, dates), the view's removal, menu,
// keys and clear question, the controller's one window over the stored history, and its scenes.
#include "BrevixUI/AppModel/HandMadeItems.h"
#include "BrevixUI/Hero/HeroBlockTexts.h"
#include "BrevixUI/HistoryWindow/HistoryPlan.h"
#include "BrevixUI/HistoryWindow/HistoryWindow.h"
#include "BrevixUI/HistoryWindow/HistoryWindowController.h"
#include "BrevixUI/QueueList/ScrollIfInteractive.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SceneGroups.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "BrevixUI/Stage/BatchTally.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/ApplicationStyle.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include "BrevixUI/RailControls/FilledButton.h"

#include <QPushButton>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

#include <limits>

namespace {

using SessionHistory::Entry;

const QDateTime now(QDate(2026, 12, 17), QTime(15, 0));

Entry entry(qint64 files, qint64 original, qint64 result, const QString& destination = QStringLiteral("Exports"),
            QDateTime at = now.addDays(-10))
{
    return Entry{QUuid::createUuid(), at, files, original, result, destination};
}

QStringList texts(const HistoryPlan::Row& row)
{
    return {row.files, row.saving, row.bytes};
}

TEST(HistoryPlan, TheSamplesTotalAndTheirRows)
{
    const HistoryPlan::Plan plan = HistoryPlan::plan(Snapshotter::historySamples(), now);
    ASSERT_FALSE(plan.empty);
    EXPECT_EQ(plan.header.saving, QString::fromUtf8("−70%"));
    EXPECT_EQ(plan.header.line, QString::fromUtf8("42 MB saved · 16 files"));
    ASSERT_EQ(plan.rows.size(), 3);
    EXPECT_EQ(texts(plan.rows.at(0)), (QStringList{"12 files", QString::fromUtf8("−75%"), "37 MB"}));
    EXPECT_EQ(texts(plan.rows.at(1)), (QStringList{"3 files", QString::fromUtf8("−63%"), "6 MB"}));
    EXPECT_EQ(texts(plan.rows.at(2)), (QStringList{"1 file", "0%", "0 bytes"}));
    EXPECT_TRUE(plan.rows.at(0).when.endsWith(QString::fromUtf8(" · Exports")));
    EXPECT_EQ(plan.rows.at(2).id, Snapshotter::historySamples().at(2).id);
    EXPECT_TRUE(HistoryPlan::plan({}, now).empty);
}

TEST(HistoryPlan, OddEntriesNeverShowANegativeSavingOrABrokenLine)
{
    const QList<Entry> entries{
        entry(0, 0, 0, QString()),                                // nothing at all, no destination
        entry(2, 1000, 5000),                                     // grew
        entry(1, std::numeric_limits<qint64>::max(), 0, QString::fromUtf8("Ex\nports\u202E\tnew")),
        entry(1, std::numeric_limits<qint64>::max(), 0),
    };
    const HistoryPlan::Plan plan = HistoryPlan::plan(entries, now);
    EXPECT_EQ(texts(plan.rows.at(0)), (QStringList{"0 files", "0%", "0 bytes"}));
    EXPECT_FALSE(plan.rows.at(0).when.contains(QString::fromUtf8(" · "))) << "no destination, no dot";
    // Grown, as the main window says it: a plus, never a saving.
    EXPECT_EQ(texts(plan.rows.at(1)), (QStringList{"2 files", "+400%", "4 KB larger"}));
    EXPECT_TRUE(plan.rows.at(2).when.endsWith(QString::fromUtf8(" · Ex ports new")))
        << plan.rows.at(2).when.toStdString();
    // The sums stop at the limit instead of wrapping round to a negative total.
    EXPECT_EQ(plan.header.saving, QString::fromUtf8("−100%"));
    EXPECT_TRUE(plan.header.line.endsWith(QString::fromUtf8(" saved · 4 files")));
    EXPECT_FALSE(plan.header.line.startsWith(QLatin1Char('-')));
}

// A save whose files grew reads as grown, in the main window's words ("+158%", "larger"), in its
// row and, when the whole history grew, in the total; one that grew under one per cent reads 0%.
TEST(HistoryPlan, ASaveWhoseFilesGrewReadsAsGrown)
{
    struct Case
    {
        qint64 original;
        qint64 result;
        const char* saving;
        const char* bytes;
    };
    const Case cases[] = {
        {1'000'000, 2'580'000, "+158%", "2 MB larger"},
        {1'000'000, 1'004'000, "0%", "4 KB larger"},
        {1'000'000, 1'000'000, "0%", "0 bytes"},
        {1'000'000, 250'000, "\u2212" "75%", "750 KB"},
    };
    for (const Case& c : cases) {
        const HistoryPlan::Plan plan = HistoryPlan::plan({entry(2, c.original, c.result)}, now);
        EXPECT_EQ(plan.rows.at(0).saving, QString::fromUtf8(c.saving)) << c.result;
        EXPECT_EQ(plan.rows.at(0).bytes, QString::fromUtf8(c.bytes)) << c.result;
        EXPECT_EQ(plan.header.saving, plan.rows.at(0).saving);
    }
    const HistoryPlan::Plan grown = HistoryPlan::plan({entry(2, 1'000'000, 2'580'000)}, now);
    EXPECT_EQ(grown.header.line, QString::fromUtf8("2 MB larger · 2 files"));
    EXPECT_TRUE(grown.rows.at(0).spoken().contains(QStringLiteral("grew 158%")));
    // A grown save beside larger savings: the total is a saving.
    const HistoryPlan::Plan mixed = HistoryPlan::plan({entry(2, 1'000'000, 2'580'000), entry(3, 9'000'000, 1'000'000)}, now);
    EXPECT_EQ(mixed.header.saving, QString::fromUtf8("\u2212" "64%"));
    EXPECT_EQ(mixed.rows.at(0).saving, "+158%");
}

// The header's words follow its figure as the main window's summary does: a history that grew in
// total is headed "Larger in total" over its growth and the bytes it added (nine photographs
// saved as lossless PNG beside an earlier save that shrank less than they grew), never "Total
// saved" over a plus. A mix that shrank on the whole, and equal sizes, are headed as saved. The
// main window's summary of a batch of the same sizes starts with the same words.
TEST(HistoryPlan, TheHeaderOverAGrowthReadsAsTheMainWindowsSummary)
{
    struct Case
    {
        const char* why;
        QList<QPair<qint64, qint64>> saves; // original and result bytes of each row, newest first
        const char* heading;
        const char* saving;
        const char* line;
    };
    const Case cases[] = {
        {"photographs saved as PNG beside a save that shrank",
         {{3'000'000, 19'000'000}, {6'000'000, 2'000'000}},
         "Larger in total", "+133%", "12 MB larger · 10 files"},
        {"one save that grew", {{3'000'000, 19'000'000}}, "Larger in total", "+533%", "16 MB larger · 5 files"},
        {"grown by less than one per cent", {{1'000'000, 1'004'000}}, "Larger in total", "0%", "4 KB larger · 5 files"},
        {"a growth outweighed by a saving", {{3'000'000, 5'000'000}, {9'000'000, 1'000'000}},
         "Total saved", "\u2212" "50%", "6 MB saved · 10 files"},
        {"nothing changed", {{1'000'000, 1'000'000}}, "Total saved", "0%", "0 bytes saved · 5 files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QList<Entry> entries;
        QList<BatchItem> items;
        for (const auto& [original, result] : c.saves) {
            entries.append(entry(5, original, result));
            const int id = int(items.size()) + 1;
            items.append(QueueItems::item(id, QStringLiteral("p%1.jpg").arg(id), original, ItemStatus::saved(), result));
        }
        const HistoryPlan::Header header = HistoryPlan::plan(entries, now).header;
        EXPECT_EQ(header.heading, QString::fromUtf8(c.heading));
        EXPECT_EQ(header.saving, QString::fromUtf8(c.saving));
        EXPECT_EQ(header.line, QString::fromUtf8(c.line));

        // The main window sums a batch of these sizes with the same words (equal sizes leave its
        // summary on the pictures, which say nothing of a total).
        const HeroBlock::Mode summary = Stage::batchTally(QueueItems::snapshotOf(items));
        if (const auto* saved = std::get_if<HeroBlock::Saved>(&summary)) {
            EXPECT_TRUE(HeroBlock::eyebrowText(summary, true).startsWith(header.heading + QString::fromUtf8(" · ")))
                << HeroBlock::eyebrowText(summary, true).toStdString();
            EXPECT_EQ(saved->percent, header.saving);
        } else {
            EXPECT_EQ(std::string(c.why), "nothing changed") << "the main window shows no total";
        }
    }
}

TEST(HistoryPlan, DatesAreRelativeUnderAWeekElseTheMediumDate)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
    struct Case
    {
        QDateTime at;
        QString text;
    };
    const QList<Case> cases{
        {now.addSecs(-(6 * 86400 + 23 * 3600)), "6 days ago"},
        {now.addDays(-7), "Dec 10, 2026"},
        {now.addDays(-400), "Nov 12, 2025"},
        {now.addSecs(2 * 3600 + 59), "in 2 hours"},
        {now.addDays(40), "in 1 month"},
        {now.addSecs(-1), "1 second ago"},
        {now.addSecs(-3 * 60 - 20), "3 minutes ago"},
        {now.addSecs(-86400), "1 day ago"},
        {now, "now"},
    };
    for (const Case& item : cases)
        EXPECT_EQ(HistoryPlan::dateText(item.at, now, us), item.text) << item.text.toStdString();
    EXPECT_EQ(HistoryPlan::dateText(now.addDays(-7), now, gb), "10 Dec 2026");
    EXPECT_FALSE(HistoryPlan::dateText(QDateTime(), now, us).isEmpty()) << "any date gives a text";
    // A time of day not reached yet today keeps the last day from counting.
    EXPECT_EQ(HistoryPlan::wholeDays(QDateTime(QDate(2026, 12, 10), QTime(16, 0)), now), 6);
    EXPECT_EQ(HistoryPlan::wholeDays(now.addDays(2), now), -2);
}

class HistoryView : public ::testing::Test
{
protected:
    MemoryDefaultsStore store;
    QList<Entry> entries{entry(12, 48'200'000, 11'900'000), entry(3, 9'100'000, 3'400'000, "Desktop")};
    QList<QUuid> removed;
    int cleared = 0;
    HistoryWindow view{entries, [this] { ++cleared; }, [this](const QUuid& id) { removed << id; }, store};
    QStringList shownMenus;

    HistoryView()
    {
        // The menu shown records its titles and chooses its last entry.
        view.showMenu = [this](QMenu& menu, const QPoint&) {
            QStringList titles;
            for (QAction* action : menu.actions())
                titles << action->text();
            shownMenus << titles.join('|');
            menu.actions().last()->trigger();
        };
        view.resize(HistoryWindow::width, HistoryWindow::minimumHeight);
    }
};

TEST_F(HistoryView, RemovingRowsFollowsAtOnceUpToTheEmptyState)
{
    view.remove(entries.at(0).id);
    EXPECT_EQ(removed, QList<QUuid>{entries.at(0).id});
    EXPECT_EQ(view.plan().header.line, QString::fromUtf8("6 MB saved · 3 files"));
    EXPECT_EQ(view.list()->rows().size(), 1);
    EXPECT_EQ(view.list()->focusPolicy(), Qt::StrongFocus);
    view.remove(entries.at(1).id);
    EXPECT_TRUE(view.plan().empty);
    EXPECT_EQ(view.list()->focusPolicy(), Qt::NoFocus) << "an empty history is no Tab stop";
    EXPECT_TRUE(view.clearButton()->isHidden());
    EXPECT_TRUE(view.scroller()->isHidden());
    EXPECT_EQ(removed.size(), 2);
}

TEST_F(HistoryView, TheKeyboardMovesAndOpensTheRowMenu)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The keyboard arrives with the window: no row is selected until a key moves.
    view.list()->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(view.list()->current(), -1);
    QTest::keyClick(view.list(), Qt::Key_Down);
    EXPECT_EQ(view.list()->current(), 0);
    QTest::keyClick(view.list(), Qt::Key_Down);
    EXPECT_EQ(view.list()->current(), 1);
    QTest::keyClick(view.list(), Qt::Key_Down);
    EXPECT_EQ(view.list()->current(), 1) << "stays on the last row";
    QTest::keyClick(view.list(), Qt::Key_Up);
    QTest::keyClick(view.list(), Qt::Key_Down);
    QTest::keyClick(view.list(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(shownMenus, QStringList{"Remove from History"});
    EXPECT_EQ(removed, QList<QUuid>{entries.at(1).id});
    QTest::keyClick(view.list(), Qt::Key_Menu);
    EXPECT_EQ(removed.size(), 2);
    EXPECT_TRUE(view.plan().empty);
}

// Tab bringing the keys rings the current row (the first when none was), and the ring follows the
// arrows; the keys handed over as the window opens ring nothing, and leave with the keys.
TEST_F(HistoryView, TabRingsTheCurrentRowAndTheOpeningsKeysRingNone)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    HistoryList* list = view.list();
    list->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(list->ringed());
    view.clearButton()->setFocus(Qt::TabFocusReason);
    list->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(list->ringed());
    EXPECT_EQ(list->current(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->current(), 1);
    EXPECT_TRUE(list->ringed());
    view.clearButton()->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(list->ringed());
}

TEST_F(HistoryView, ARightClickOpensTheMenuOfTheRowUnderThePointer)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QPoint second = view.list()->rowRect(1).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, second, view.list()->mapToGlobal(second));
    QApplication::sendEvent(view.list(), &click);
    EXPECT_EQ(removed, QList<QUuid>{entries.at(1).id});
    EXPECT_EQ(view.entries().size(), 1);
}

TEST_F(HistoryView, ClearAsksFirstAndCancelIsTheDefault)
{
    view.show();
    QTest::mouseClick(view.clearButton(), Qt::LeftButton);
    QMessageBox* question = view.clearQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), "Clear the whole history?");
    EXPECT_EQ(question->informativeText(), "Every row and the total go. Your images are not touched.");
    EXPECT_EQ(question->windowModality(), Qt::WindowModal);
    EXPECT_EQ(question->defaultButton()->text(), "Cancel");
    EXPECT_EQ(question->escapeButton(), question->defaultButton());
    question->escapeButton()->click();
    EXPECT_FALSE(view.confirmingClear());
    EXPECT_EQ(cleared, 0);

    view.askToClear();
    auto* confirm = view.clearQuestion()->findChild<QPushButton*>("historyClearConfirm");
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->text(), "Clear History");
    // Return never takes the destructive button, even when it has the keyboard.
    EXPECT_FALSE(confirm->autoDefault());
    // The question as it shows, in both schemes, into the proofs.
    QMessageBox* shown = view.clearQuestion();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    EXPECT_EQ(shown->focusWidget(), shown->defaultButton()) << "the keyboard starts on Cancel";
    useApplicationStyle(*shown);
    for (const bool dark : {true, false}) {
        const std::optional<QByteArray> png = Snapshotter::render(*shown, dark, shown->width(), shown->height());
        ASSERT_TRUE(png);
        QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
        Snapshotter::write(png, QStringLiteral(TESSARY_PROOF_FOLDER),
                           dark ? "history-clear-question-dark" : "history-clear-question-light");
    }
    confirm->click();
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(view.confirmingClear());
}

// The controller keeps one window for the run, so these run in order on it.
TEST(HistoryWindowController, OneFreshWindowOverTheStoredHistory)
{
    MemoryDefaultsStore store;
    store.setBool(DefaultsKeys::useSystemAccent, false);
    store.setString(DefaultsKeys::accent, QStringLiteral("green"));
    const QList<Entry> stored{entry(2, 2000, 1000), entry(1, 1000, 800, "Desktop")};
    SessionHistory::Store::save(stored, store);

    HistoryWindowController::show(store);
    QPointer<QWidget> first = HistoryWindowController::window();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowTitle(), "History");
    EXPECT_EQ(first->size(), QSize(520, 560));
    EXPECT_EQ(first->minimumSize(), first->maximumSize()) << "not resizable";
    EXPECT_TRUE(first->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(first->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(DesignEnvironment::values(first).designKitTheme.accent.name, QStringLiteral("green"));
    EXPECT_EQ(HistoryWindowController::view()->entries(), stored);
    // It opens with the keyboard on the list and no row drawn as selected.
    EXPECT_EQ(first->focusWidget(), HistoryWindowController::view()->list());
    EXPECT_EQ(HistoryWindowController::view()->list()->current(), -1);

    // Removing a row rewrites the store; the next show reads it again in a new window.
    HistoryWindowController::view()->remove(stored.at(0).id);
    EXPECT_EQ(SessionHistory::Store::load(store), QList<Entry>{stored.at(1)});
    first->close();
    EXPECT_EQ(HistoryWindowController::window(), first) << "kept after closing";
    SessionHistory::Store::save({entry(5, 5000, 100), stored.at(1)}, store);
    HistoryWindowController::show(store);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first) << "the old window is gone";
    ASSERT_TRUE(HistoryWindowController::window());
    EXPECT_EQ(HistoryWindowController::view()->entries().size(), 2);
    int windows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        windows += widget->objectName() == "history" && widget->isVisible();
    EXPECT_EQ(windows, 1);

    // Clearing removes the stored history and the window; opening again shows the empty state.
    HistoryWindowController::view()->askToClear();
    HistoryWindowController::view()->clearQuestion()->findChild<QPushButton*>("historyClearConfirm")->click();
    EXPECT_EQ(HistoryWindowController::window(), nullptr);
    EXPECT_FALSE(store.hasStoredValue(SessionHistory::Store::key));
    HistoryWindowController::show(store);
    EXPECT_TRUE(HistoryWindowController::view()->plan().empty);

    // A hand-edited history that is no array reads as empty.
    store.setString(SessionHistory::Store::key, QStringLiteral("not a list"));
    HistoryWindowController::show(store);
    EXPECT_TRUE(HistoryWindowController::view()->plan().empty);
    HistoryWindowController::window()->close();
}

TEST(HistoryScenes, EveryHistorySceneRendersAtTwiceItsSize)
{
    const QString folder = QStringLiteral(TESSARY_PROOF_FOLDER);
    QDir().mkpath(folder);
    MemoryDefaultsStore store;
    Snapshotter::SceneContext context{store, folder};
    QString log;
    QTextStream out(&log);
    Snapshotter::SceneRegistry registry;
    Snapshotter::SceneGroups::addHelpHistoryAboutScenes(registry);
    int found = 0;
    for (const Snapshotter::Scene& scene : registry.group(Snapshotter::SceneGroup::helpHistoryAbout)) {
        if (!scene.name.startsWith("history"))
            continue;
        ++found;
        ASSERT_TRUE(Snapshotter::runScene(scene, context, out, out)) << log.toStdString();
        const QImage proof(folder + "/" + scene.name + ".png");
        EXPECT_EQ(proof.size(), QSize(1040, 1120)) << scene.name.toStdString();
    }
    EXPECT_EQ(found, 3);
    // The full one has the header's rule across it at 2 x 123; the empty one has none.
    const QImage full(folder + "/history-dark.png");
    EXPECT_NE(full.pixel(500, 2 * 122 + 1), full.pixel(500, 2 * 122 - 10));
}

}

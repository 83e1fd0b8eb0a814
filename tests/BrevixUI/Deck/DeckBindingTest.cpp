// What the main window gives the deck from the model: the read-out by the batch's state, the
// inputs of an empty batch, and Select/Done leaving select mode with an empty selection.
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/Deck/DeckBinding.h"
#include "BrevixUI/Deck/DeckMotion.h"
#include "BrevixUI/Deck/DeckReceiptTimer.h"
#include "BrevixUI/Deck/DeckSelectionBar.h"
#include "BrevixUI/Deck/DeckView.h"
#include "BrevixUI/Look/SpringCurve.h"
#include "BrevixUI/Notices/NoticeAnnouncer.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Builds an AppModel over an in-memory defaults store. The store is shared because tests hand the
// same one to DeckBinding::inputs and makeDeckView that the model received through its services,
// so both sides read the same settings.
struct Model
{
    std::shared_ptr<MemoryDefaultsStore> store = std::make_shared<MemoryDefaultsStore>();
    std::unique_ptr<AppModel> model;

    explicit Model(const QList<BatchItem>& items)
    {
        AppModelServices services;
        services.defaults = store;
        model = std::make_unique<AppModel>(items, CompressionSettings(), QList<CustomPreset>(), nullptr,
                                           QList<SavedWatermark>(), false, services);
    }
};

}

// The steps share one model and build on each other: the blank search is still set when the
// picture opens, and nothing closes the preview before cropping starts. Moving a step changes what
// the later ones check.
TEST(DeckBinding, ReadoutFollowsTheBatch)
{
    Model m(Snapshotter::processedSamples(Snapshotter::samples()));
    const DeckReadout count = DeckBinding::readout(*m.model);
    EXPECT_EQ(count.kind, DeckReadout::Kind::count);
    EXPECT_EQ(count.images, 6);
    // The byte total is compared with the model's own sum, but the 6 here and in matches(0, 6) is
    // the number of samples, so adding a sample means changing both.
    EXPECT_EQ(count.bytes, m.model->snapshot().originalBytesInPlay());

    m.model->queue().setSearchText(QStringLiteral("no such picture"));
    EXPECT_EQ(DeckBinding::readout(*m.model), DeckReadout::matches(0, 6));
    m.model->queue().setSearchText(QStringLiteral("   "));
    EXPECT_EQ(DeckBinding::readout(*m.model).kind, DeckReadout::Kind::count) << "spaces are no search";

    // An open picture takes the read-out over from the count: it now gives the zoom's label, "Fit"
    // until another zoom is chosen.
    m.model->setPreviewItemID(1);
    EXPECT_EQ(DeckBinding::readout(*m.model), DeckReadout::zoom("Fit"));
    const DeckInputs open = DeckBinding::inputs(*m.model, *m.store);
    EXPECT_FALSE(open.hasSelect) << "no Select while a picture is open";
    DeckBinding::zoom(*m.model, DeckZoom::actualPixels);
    EXPECT_EQ(DeckBinding::readout(*m.model), DeckReadout::zoom("100%"));

    // The crop stage does not show the preview's zoom: no zoom read-out there, nor Select.
    m.model->setCroppingItemID(1);
    EXPECT_EQ(DeckBinding::readout(*m.model).kind, DeckReadout::Kind::count);
    EXPECT_FALSE(DeckBinding::inputs(*m.model, *m.store).hasSelect);
}

// With no items the read-out is nothing(), not count(0, 0), which is a different value and would
// put "0 images" and "0 bytes" on the strip.
TEST(DeckBinding, EmptyBatchGivesNothingToCountOrToggle)
{
    Model m({});
    const DeckInputs in = DeckBinding::inputs(*m.model, *m.store);
    EXPECT_EQ(in.trailing, DeckReadout::nothing());
    EXPECT_TRUE(in.isEmpty);
    EXPECT_FALSE(in.hasSelect);
    EXPECT_FALSE(in.showsTagsBound);
    EXPECT_FALSE(in.showsNumber);
}

TEST(DeckBinding, DoneLeavesSelectModeWithNothingTicked)
{
    Model m(Snapshotter::samples());
    DeckBinding::toggleSelect(*m.model);
    EXPECT_TRUE(m.model->isSelecting());
    // One picture is ticked between the two toggles, so the empty selection at the end shows that
    // leaving select mode cleared it.
    m.model->selecting().toggleSelection(1);
    DeckBinding::toggleSelect(*m.model);
    EXPECT_FALSE(m.model->isSelecting());
    EXPECT_TRUE(m.model->selection().isEmpty());
}

// values() returns an empty optional when the bar must not show. The checks run from nothing
// ticked, to two ticked, to a picture open and closed again, to everything ticked.
TEST(DeckBinding, SelectionBarShowsWhileTickedAndNothingOpen)
{
    Model m(Snapshotter::processedSamples(Snapshotter::samples()));
    EXPECT_FALSE(DeckSelectionBar::values(*m.model, MainWindowLayout::grid)) << "nothing ticked";

    m.model->selecting().toggleSelection(1);
    m.model->selecting().toggleSelection(2);
    const auto grid = DeckSelectionBar::values(*m.model, MainWindowLayout::grid);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->count, 2);
    EXPECT_EQ(grid->savableCount, m.model->selectedReadyCount());
    EXPECT_FALSE(grid->isAllSelected);
    EXPECT_FALSE(grid->offersRename) << "the grid has no rename bar";
    EXPECT_TRUE(DeckSelectionBar::values(*m.model, MainWindowLayout::list)->offersRename);

    m.model->setCroppingItemID(1);
    EXPECT_FALSE(DeckSelectionBar::values(*m.model, MainWindowLayout::grid)) << "hidden while a picture is open";
    // Nothing is ticked again here: opening the crop stage only hides the bar, and the two ticks
    // must outlive it for the bar to come back.
    m.model->setCroppingItemID(std::nullopt);
    EXPECT_TRUE(DeckSelectionBar::values(*m.model, MainWindowLayout::grid)) << "back once it is closed";

    m.model->selecting().selectAllVisible();
    EXPECT_TRUE(DeckSelectionBar::values(*m.model, MainWindowLayout::grid)->isAllSelected);
}

TEST(DeckBinding, SelectionBarRenamesOnlyInTheList)
{
    Model m(Snapshotter::samples());
    int started = 0;
    // In the grid onRename is left empty even though a callback is passed in; only the list wires
    // it up. The grid's callback therefore never runs, and started ends at 1 from the list alone.
    EXPECT_FALSE(DeckSelectionBar::actions(*m.model, MainWindowLayout::grid, [&] { ++started; }).onRename);
    const SelectionBarActions list = DeckSelectionBar::actions(*m.model, MainWindowLayout::list, [&] { ++started; });
    ASSERT_TRUE(list.onRename);
    list.onRename();
    EXPECT_EQ(started, 1);

    m.model->selecting().toggleSelection(1);
    list.onDeselect();
    EXPECT_TRUE(m.model->selection().isEmpty());
}

TEST(DeckBinding, DeckHoldsTheSelectionBarAcrossRefreshes)
{
    Model m(Snapshotter::samples());
    // Declared after the model, so the host and the deck inside it are destroyed first, while the
    // model the deck reads still exists.
    QWidget host;
    auto* deck = static_cast<DeckView*>(makeDeckView(*m.model, *m.store, &host));
    EXPECT_FALSE(deck->findChild<SelectionBar*>());
    m.model->selecting().toggleSelection(1);
    m.model->selecting().toggleSelection(2);
    // The deck picks up model changes from the event loop, not inside toggleSelection. The second
    // pass gives work queued during the first a chance to run before the bar is looked up.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    auto* bar = deck->findChild<SelectionBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(deck->inputs().hasActions);
    // A notice has nothing to do with the selection, but it makes the deck take fresh inputs while
    // the bar is up. hasActions must survive that, or the read-out and overlay would come back
    // beside the bar.
    m.model->setNotice(QStringLiteral("Saved 2"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(deck->inputs().hasActions) << "new inputs keep the placed actions";
    m.model->selecting().clearSelection();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(deck->inputs().hasActions);
}

TEST(DeckBinding, ReceiptIsAnnouncedOnceAndClearedAfterItsLatestText)
{
    Model m(Snapshotter::samples());
    QStringList said;
    // setRecorder returns the recorder it replaces, which is kept so that the last line can put it
    // back. The new one holds said by reference, so it must not outlive this test.
    const auto previous = NoticeAnnouncer::setRecorder([&](const QString& sentence) { said.append(sentence); });
    QWidget deck;
    DeckReceiptTimer timer(*m.model, &deck);
    // Short, so the receipt clears quickly; the 2000 ms given to the spy below is only an upper
    // limit.
    timer.setDelay(50);

    m.model->setNotice(QStringLiteral("Removed 1"));
    m.model->setNotice(QStringLiteral("Removed 2"));
    EXPECT_EQ(said, (QStringList{"Removed 1", "Removed 2"})) << "each text once";
    EXPECT_TRUE(timer.isWaiting());
    // Created after both notices are set, so the change it waits for is the timer's clearing and
    // not one of the texts.
    QSignalSpy cleared(m.model.get(), &AppModel::noticeChanged);
    ASSERT_TRUE(cleared.wait(2000));
    EXPECT_FALSE(m.model->notice());
    EXPECT_EQ(said.size(), 2) << "clearing says nothing";

    m.model->setNotice(QStringLiteral("Saved"));
    m.model->setNotice(std::nullopt);
    // No events are processed between the two calls above, so the wait has to stop directly when
    // the notice is cleared, not at a later timeout.
    EXPECT_FALSE(timer.isWaiting()) << "a dismissed receipt stops its wait";
    NoticeAnnouncer::setRecorder(previous);
}

TEST(DeckMotion, EachAnimationFollowsItsSwitchAndReducedMotion)
{
    Model m(Snapshotter::samples());
    AppModel& model = *m.model;
    // The argument is reduced motion, and an empty result means no animation: 200 ms without it,
    // nothing with it.
    EXPECT_EQ(DeckMotion::receipt(false)->durationMs, 200);
    EXPECT_FALSE(DeckMotion::receipt(true));

    // A picture opened or closed: the chrome's spring while its switch is on.
    model.selecting().setChromeAnimates(true);
    model.selecting().setSelectionBarAnimates(false);
    // The second argument picks the cause: false is a picture opening or closing, ruled by the
    // chrome's switch, and true is a change of selection, ruled by the selection bar's switch. The
    // third is reduced motion, which wins over a switch that is on.
    EXPECT_EQ(DeckMotion::selectionBarChange(model, false, false), SpringCurve::chrome());
    EXPECT_FALSE(DeckMotion::selectionBarChange(model, true, false)) << "the selection's switch is off";
    model.selecting().setSelectionBarAnimates(true);
    EXPECT_EQ(DeckMotion::selectionBarChange(model, true, false)->durationMs, 200);
    EXPECT_FALSE(DeckMotion::selectionBarChange(model, true, true)) << "reduced motion";
    // dockedBar takes the switch's value itself instead of the model, which is why the last check
    // passes chromeAnimates().
    EXPECT_EQ(DeckMotion::dockedBar(true, false), SpringCurve::dockedBar());

    // A new layout turns both switches off: nothing in the deck moves.
    model.selecting().setLayout(MainWindowLayout::list);
    // Both switches were on until setLayout and reduced motion is false here, so the empty results
    // can only come from the layout change.
    EXPECT_FALSE(DeckMotion::selectionBarChange(model, true, false));
    EXPECT_FALSE(DeckMotion::selectionBarChange(model, false, false));
    EXPECT_FALSE(DeckMotion::dockedBar(model.selecting().chromeAnimates(), false));
}

// The two directions work differently. Coming in, the real bar is animated and can be found at
// once; going out, the bar is removed at once and a picture of it in a ViewTransitionLayer plays
// the fade.
TEST(DeckMotion, TheSelectionBarFadesInAndOutOnScreen)
{
    Model m(Snapshotter::samples());
    QWidget host;
    host.resize(900, 44);
    auto* deck = static_cast<DeckView*>(makeDeckView(*m.model, *m.store, &host));
    deck->resize(900, 44);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Counts the pictures now playing over the deck. It looks them up on each call, so it can be
    // asked again after every change.
    const auto playing = [deck] { return deck->findChildren<ViewTransitionLayer*>().size(); };

    // It fades in itself, taking clicks as soon as it shows.
    m.model->selecting().setSelectionBarAnimates(true);
    m.model->selecting().toggleSelection(1);
    QCoreApplication::processEvents();
    auto* bar = deck->findChild<SelectionBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(ViewTransition::entering(bar));
    EXPECT_EQ(playing(), 0) << "no picture over it";
    // Returns as soon as the bar has finished entering; 3000 ms is the longest it waits. The bar
    // must still be visible afterwards, since the end of the fade must not hide it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ViewTransition::entering(bar); }, 3000));
    EXPECT_TRUE(bar->isVisible());

    m.model->selecting().clearSelection();
    QCoreApplication::processEvents();
    // The bar itself is gone after one pass of events, while its picture is still fading, so a
    // lookup by type cannot find a bar that is on its way out.
    EXPECT_FALSE(deck->findChild<SelectionBar*>());
    EXPECT_EQ(playing(), 1) << "a picture of the bar goes away";
}

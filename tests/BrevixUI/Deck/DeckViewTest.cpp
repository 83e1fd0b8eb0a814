// The deck widget: its overlay eye writes the cycle in order, an empty batch dims and disables the
// switch and size menu only, the receipt stays on one line and dismisses, the read-out and tags
// follow the inputs, and its proofs at 2x, wide and narrow.
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Deck/DeckControls.h"
#include "BrevixUI/Deck/DeckView.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A DeckView whose actions are logged in calls, in the order they arrive. The tags and number
// setters also store their value in in, as an owner would, but the view sees it only when a test
// passes in to setInputs again.
struct Deck
{
    MemoryDefaultsStore store;
    QStringList calls;
    // Optional because the view needs its actions when it is built, and those are put together in
    // the constructor's body. It is declared after store and calls, so it is destroyed before
    // them.
    std::optional<DeckView> view;
    DeckInputs in;

    Deck(int width = 1000)
    {
        // The callbacks capture this, so a Deck has to stay where it was built: a copy or a move
        // would leave them writing to the old object.
        DeckView::Actions a;
        a.setLayout = [this](MainWindowLayout l) { calls << (l == MainWindowLayout::grid ? "layout grid" : "layout list"); };
        a.setDensity = [this](ContactSheet::Density d) { calls << "density " + ContactSheet::rawValue(d); };
        a.onSelect = [this] { calls << "select"; };
        a.onZoom = [this](DeckZoom z) { calls << QStringLiteral("zoom %1").arg(int(z)); };
        // The bool is logged as a digit, so showing the tags reads "tags=1" and hiding them
        // "tags=0".
        a.setShowsTags = [this](bool v) {
            calls << QStringLiteral("tags=%1").arg(v);
            in.showsTags = v;
        };
        a.setShowsNumber = [this](bool v) {
            calls << QStringLiteral("number=%1").arg(v);
            in.showsNumber = v;
        };
        a.onDismissReceipt = [this] { calls << "dismiss"; };
        view.emplace(store, a);
        DesignEnvironment::setDesignKitTheme(&*view, Snapshotter::proofTheme());
        // The common start: a batch of 12 with Select, tags and number all on offer. Tests change
        // single fields of in and call setInputs.
        in.hasSelect = true;
        in.trailing = DeckReadout::count(12, 3'400'000);
        in.showsTagsBound = true;
        in.showsNumber = true;
        view->setInputs(in);
        view->resize(width, int(DeckView::stripHeight));
    }

    template<class T = QWidget>
    T* tagged(const char* tag) const
    {
        // Looks a part up by its object name and type together; the result is null when no child
        // has both.
        return view->findChild<T*>(QString::fromLatin1(tag));
    }
};

}

TEST(DeckView, OverlayEyeWritesTheCycleInOrder)
{
    Deck d;
    auto* eye = d.view->findChild<DeckOverlayButton*>();
    ASSERT_TRUE(eye);
    QStringList symbols;
    for (int i = 0; i < 3; ++i) {
        eye->click();
        // The click has only changed d.in. Without handing it back, the eye would work from the
        // same state each time and write "number=0", "tags=1" on all three clicks.
        d.view->setInputs(d.in);
        symbols << eye->symbolName();
    }
    // Each click writes both values, number first, even when one stays the same: the first click
    // writes tags=1 although the tags were already shown.
    EXPECT_EQ(d.calls, (QStringList{"number=0", "tags=1", "number=0", "tags=0", "number=1", "tags=1"}));
    EXPECT_EQ(symbols, (QStringList{"eye.half.closed", "eye.slash", "eye"}));
    EXPECT_EQ(eye->property(DeckView::spokenValueProperty).toString(), "Everything shown");
}

// Select keeps working on an empty batch as long as hasSelect is set; its click is the only call
// logged.
TEST(DeckView, EmptyBatchDisablesOnlyTheSwitchAndTheSizeMenu)
{
    Deck d;
    d.in.isEmpty = true;
    d.view->setInputs(d.in);
    for (auto* button : d.tagged("deck.view")->findChildren<DeckButton*>())
        EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(d.tagged<DeckButton>("deck.size")->isEnabled());
    auto* select = d.tagged<DeckButton>("deck.select");
    EXPECT_TRUE(select->isEnabled());
    select->click();
    EXPECT_EQ(d.calls, QStringList{"select"});
}

TEST(DeckView, TagsAndReadoutFollowTheInputs)
{
    Deck d;
    // The whole strip read in order: "Auto" is the size menu's label, then the Select button, then
    // the read-out.
    EXPECT_EQ(ContractProbe::textOf(&*d.view), "Auto Select 12 images \u00B7 3.40 MB");
    EXPECT_EQ(ContractProbe::textOf(d.tagged("deck.count")), "12 images \u00B7 3.40 MB");
    d.in.isSelecting = true;
    d.in.trailing = DeckReadout::zoom("150%");
    d.view->setInputs(d.in);
    EXPECT_EQ(ContractProbe::textOf(d.tagged("deck.select")), "Done");
    EXPECT_EQ(d.tagged("deck.select")->accessibleName(), "Stop choosing images");
    EXPECT_EQ(ContractProbe::textOf(d.tagged("deck.zoom")), "150%");
    // The view is never shown in this test, so isVisible() would be false for every part.
    // isVisibleTo tells whether the read-out would show if the view did.
    EXPECT_FALSE(d.tagged("deck.count")->isVisibleTo(&*d.view));
    d.view->zoom(DeckZoom::actualPixels);
    // The 2 is a position in the grid's size menu, not a number of columns: of Auto, 2, 3, 4 it
    // picks "3", logged as "density three".
    d.view->chooseSize(2);
    EXPECT_EQ(d.calls, (QStringList{"zoom 1", "density three"}));
}

// At 520 wide the receipt and the read-out cannot both fit in full, so this shows which one is
// cut.
TEST(DeckView, ReceiptStaysOnOneLineAndGivesWayFirst)
{
    Deck d(520);
    // The line break inside the text must be gone from what the receipt holds, or it would need a
    // second line in a strip of fixed height.
    d.in.receipt = QStringLiteral("Saved 12 images\nto a folder with a very long name that cannot fit in the strip");
    d.in.hasDismiss = true;
    d.view->setInputs(d.in);
    auto* receipt = d.view->findChild<DeckReceiptView*>();
    ASSERT_TRUE(receipt);
    EXPECT_FALSE(receipt->text().contains('\n'));
    EXPECT_EQ(ContractProbe::tagOf(receipt), "notice.bar");
    // The read-out keeps its room; the receipt's text is cut at its tail.
    const QWidget* readout = d.tagged<QLabel>("deck.count")->parentWidget();
    EXPECT_GE(readout->width(), readout->sizeHint().width());
    // 0x2026 is the ellipsis character. shownText() is what fits on the strip, while text() above
    // is the receipt's own text.
    EXPECT_TRUE(receipt->shownText().endsWith(QChar(0x2026)));
    receipt->dismissButton()->click();
    EXPECT_EQ(d.calls, QStringList{"dismiss"});
}

// The deck wide and narrow in both schemes, written as PNGs at 2x to be looked at.
TEST(DeckView, proofScenes)
{
    const QString folder = TESSARY_PROOF_FOLDER;
    QDir().mkpath(folder);
    struct Scene {
        QString name;
        bool dark;
        int width;
        bool receipt;
        bool empty;
    };
    const Scene scenes[] = {
        {"deck-wide-dark", true, 1000, true, false},  {"deck-wide-light", false, 1000, true, false},
        {"deck-narrow-dark", true, 430, true, false}, {"deck-empty-light", false, 700, false, true},
    };
    for (const Scene& scene : scenes) {
        // A new Deck for each scene, so no input set for one picture carries over into the next.
        Deck d(scene.width);
        if (scene.receipt)
            d.in.receipt = QStringLiteral("Saved 12 images to Pictures/Compressed");
        d.in.hasDismiss = true;
        d.in.isEmpty = scene.empty;
        if (scene.empty) {
            // Matches what DeckBinding gives for a batch with no items. The number is reset rather
            // than set to false, because false means a number that is hidden and an empty value
            // means there is none to toggle.
            d.in.hasSelect = false;
            d.in.showsTagsBound = false;
            d.in.showsNumber.reset();
            d.in.trailing = DeckReadout::nothing();
        }
        d.view->setInputs(d.in);
        const std::optional<QByteArray> png = Snapshotter::render(*d.view, scene.dark, scene.width, DeckView::stripHeight);
        // An empty result means the scene was not rendered, and the test stops there; a failed
        // write is only noted, and the remaining scenes are still drawn.
        ASSERT_TRUE(png) << scene.name.toStdString();
        EXPECT_TRUE(Snapshotter::write(png, folder, scene.name)) << scene.name.toStdString();
    }
}

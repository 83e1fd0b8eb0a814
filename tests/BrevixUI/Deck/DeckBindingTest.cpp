// What the main window gives the deck from the model: the read-out by the batch's state, the
// inputs of an empty batch, and Select/Done leaving select mode with an empty selection.
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/Deck/DeckBinding.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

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

TEST(DeckBinding, ReadoutFollowsTheBatch)
{
    Model m(Snapshotter::processedSamples(Snapshotter::samples()));
    const DeckReadout count = DeckBinding::readout(*m.model);
    EXPECT_EQ(count.kind, DeckReadout::Kind::count);
    EXPECT_EQ(count.images, 6);
    EXPECT_EQ(count.bytes, m.model->snapshot().originalBytesInPlay());

    m.model->setSearchText(QStringLiteral("no such picture"));
    EXPECT_EQ(DeckBinding::readout(*m.model), DeckReadout::matches(0, 6));
    m.model->setSearchText(QStringLiteral("   "));
    EXPECT_EQ(DeckBinding::readout(*m.model).kind, DeckReadout::Kind::count) << "spaces are no search";

    m.model->setCroppingItemID(1);
    EXPECT_EQ(DeckBinding::readout(*m.model), DeckReadout::zoom("Fit"));
    const DeckInputs open = DeckBinding::inputs(*m.model, *m.store);
    EXPECT_FALSE(open.hasSelect) << "no Select while a picture is open";
    DeckBinding::zoom(*m.model, DeckZoom::actualPixels);
    EXPECT_EQ(DeckBinding::readout(*m.model), DeckReadout::zoom("100%"));
}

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
    m.model->toggleSelection(1);
    DeckBinding::toggleSelect(*m.model);
    EXPECT_FALSE(m.model->isSelecting());
    EXPECT_TRUE(m.model->selection().isEmpty());
}

/*
 * Fills the main window's slots with factories that build their views when called, then makes a
 * window from them. The factories that use the model and the store hold references, not copies, so
 * both must outlive them. proofWindow meets this for the model by handing it to the window; the
 * store stays the caller's to keep alive.
 */
#include "BrevixUI/Snapshot/ProofWindow.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/ContactSheet/ContactSheetView.h"
#include "BrevixUI/CropBar/CropBarDock.h"
#include "BrevixUI/CropStage/CropPictureLoader.h"
#include "BrevixUI/CropStage/CropStageView.h"
#include "BrevixUI/Deck/DeckBinding.h"
#include "BrevixUI/Deck/DeckView.h"
#include "BrevixUI/DropMotionScene/DropMotionScene.h"
#include "BrevixUI/Filmstrip/FilmstripView.h"
#include "BrevixUI/Hero/HeroPhoto.h"
#include "BrevixUI/Hero/HeroPhotoFollow.h"
#include "BrevixUI/MainWindow/MainWindow.h"
#include "BrevixUI/QueueList/QueueList.h"
#include "BrevixUI/Rail/RailContent.h"
#include "BrevixUI/Snapshot/ProofPictures.h"
#include "BrevixUI/TopBar/SearchField.h"
#include "BrevixUI/TopBar/TopBar.h"

namespace Snapshotter {

// Slots not assigned here keep what placeholders() put in them. Of the regions, only the rail is
// told `interactive`.
MainWindowSlots windowRegions(AppModel& model, DefaultsStore& store, bool interactive)
{
    MainWindowSlots regions = MainWindowSlots::placeholders();
    regions.deck = [&model, &store](QWidget* parent) {
        QWidget* deck = makeDeckView(model, store, parent);
        // The crop bar in the deck's middle while a picture's crop is open.
        if (auto* view = qobject_cast<DeckView*>(deck))
            view->setCentre(makeDockedCropBar(model, store, view));
        return deck;
    };
    // The init capture copies the placeholder factory before this assignment replaces it. Content
    // kinds not handled below go to that copy; calling regions.stageContent there would lead back
    // into this lambda.
    regions.stageContent = [&model, &store, fallback = regions.stageContent](StageContent content,
                                                                            QWidget* parent) -> QWidget* {
        MainWindow* window = MainWindow::enclosing(parent);
        if (content == StageContent::grid) {
            auto* hero = new HeroPhoto(store, parent);
            // Inside a main window the sheet shares that window's thumbnail cache; with no
            // enclosing window the overload without a cache is used.
            QWidget* sheet = window ? makeContactSheetView(model, store, window->thumbnails(), hero)
                                    : makeContactSheetView(model, store, hero);
            hero->setMedia(sheet);
            HeroPhotoFollow::grid(*hero, model, sheet);
            return hero;
        }
        if (content == StageContent::heroOverCrop) {
            // The stage draws the striped proof picture, whatever file the picture names.
            CropPicture shown;
            shown.display = stripedPicture(false);
            shown.fullSize = QSizeF(shown.display.size());
            auto* hero = new HeroPhoto(store, parent);
            // The loader answers every path and orientation with the same in-memory picture, so a
            // turn of the crop does not change what it returns.
            auto* stage = new CropStageView(
                model, store, new CropPictureLoader([shown](const QString&, const Orientation&) { return shown; }), hero);
            stage->setPicture(shown);
            hero->setMedia(stage);
            HeroPhotoFollow::openPicture(*hero, model);
            return hero;
        }
        if (content == StageContent::list)
            return makeQueueListView(model, store, window ? &window->thumbnails() : nullptr, parent);
        return fallback(content, parent);
    };
    regions.filmstrip = [&model, &store](QWidget* parent) -> QWidget* {
        // The parent must already sit inside a main window, whose thumbnail cache the strip uses.
        return makeFilmstripView(model, store, MainWindow::enclosing(parent)->thumbnails(), parent);
    };
    regions.workLine = [](QWidget* parent) -> QWidget* { return new WorkLineView(parent); };
    regions.dropMotionScene = [](QWidget* parent) { return new DropMotionScene(true, true, parent); };
    regions.rail = [&model, &store, interactive](QWidget* parent) {
        return new RailContent(model, store, interactive, std::nullopt, parent);
    };
    regions.topBar = [&model, &store](QWidget* parent) -> QWidget* {
        return new TopBar(model, store, new SearchField(model, store), parent);
    };
    return regions;
}

std::unique_ptr<MainWindow> proofWindow(std::unique_ptr<AppModel> model, DefaultsStore& store, bool interactive)
{
    auto window = std::make_unique<MainWindow>(*model, store, interactive, std::make_shared<NoChooser>(),
                                               windowRegions(*model, store, interactive));
    // Ownership moves but the object stays where it is, so the references taken above remain
    // valid. Releasing only after the window is built also means that the unique_ptr still frees
    // the model if construction throws.
    model.release()->setParent(window.get());
    return window;
}

}

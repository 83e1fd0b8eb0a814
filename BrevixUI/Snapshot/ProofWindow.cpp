#include "BrevixUI/Snapshot/ProofWindow.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/ContactSheet/ContactSheetView.h"
#include "BrevixUI/Deck/DeckBinding.h"
#include "BrevixUI/DropMotionScene/DropMotionScene.h"
#include "BrevixUI/Filmstrip/FilmstripView.h"
#include "BrevixUI/Hero/HeroPhoto.h"
#include "BrevixUI/Hero/HeroPhotoFollow.h"
#include "BrevixUI/MainWindow/MainWindow.h"
#include "BrevixUI/QueueList/QueueList.h"
#include "BrevixUI/Rail/RailContent.h"
#include "BrevixUI/TopBar/SearchField.h"
#include "BrevixUI/TopBar/TopBar.h"

namespace Snapshotter {

MainWindowSlots windowRegions(AppModel& model, DefaultsStore& store, bool interactive)
{
    MainWindowSlots regions = MainWindowSlots::placeholders();
    regions.deck = [&model, &store](QWidget* parent) { return makeDeckView(model, store, parent); };
    regions.stageContent = [&model, &store, fallback = regions.stageContent](StageContent content,
                                                                            QWidget* parent) -> QWidget* {
        MainWindow* window = MainWindow::enclosing(parent);
        if (content == StageContent::grid) {
            auto* hero = new HeroPhoto(store, parent);
            QWidget* sheet = window ? makeContactSheetView(model, store, window->thumbnails(), hero)
                                    : makeContactSheetView(model, store, hero);
            hero->setMedia(sheet);
            HeroPhotoFollow::grid(*hero, model, sheet);
            return hero;
        }
        if (content == StageContent::list)
            return makeQueueListView(model, store, window ? &window->thumbnails() : nullptr, parent);
        return fallback(content, parent);
    };
    regions.filmstrip = [&model, &store](QWidget* parent) -> QWidget* {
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
    model.release()->setParent(window.get());
    return window;
}

}

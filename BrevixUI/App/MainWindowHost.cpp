#include "BrevixUI/App/MainWindowHost.h"

#include "BrevixUI/App/ImageBrevixApp.h"
#include "BrevixUI/App/MainWindowSize.h"
#include "BrevixUI/App/ModelCalls.h"
#include "BrevixUI/App/WindowChrome.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/ContactSheet/ContactSheetView.h"
#include "BrevixUI/CropStage/CropStageView.h"
#include "BrevixUI/CropBar/CropBarDock.h"
#include "BrevixUI/CropBar/CropStageBar.h"
#include "BrevixUI/Deck/DeckView.h"
#include "BrevixUI/Deck/DeckBinding.h"
#include "BrevixUI/Deck/DeckMotion.h"
#include "BrevixUI/Filmstrip/FilmstripView.h"
#include "BrevixUI/Hero/HeroPhoto.h"
#include "BrevixUI/Hero/HeroPhotoFollow.h"
#include "BrevixUI/Look/FramePace.h"
#include "BrevixUI/Look/ReadingOrder.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Look/WindowPlacement.h"
#include "BrevixUI/DropMotionScene/DropMotionScene.h"
#include "BrevixUI/MainWindow/MainWindow.h"
#include "BrevixUI/Notices/FailBlock.h"
#include "BrevixUI/Notices/TroubleBanner.h"
#include "BrevixUI/Notices/UndoFlyout.h"
#include "BrevixUI/Preferences/DropPrefs.h"
#include "BrevixUI/QueueList/QueueList.h"
#include "BrevixUI/Rail/RailContent.h"
#include "BrevixUI/SplitPreview/SplitPreviewBinding.h"
#include "BrevixUI/Stage/AppIcon.h"
#include "BrevixUI/Stage/HeroModes.h"
#include "BrevixUI/Stage/StagePlan.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "BrevixUI/TopBar/SearchField.h"
#include "BrevixUI/TopBar/TopBar.h"
#include "BrevixUI/WatermarkEditor/WatermarkEditor.h"

#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Undo/UndoManager.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>

namespace {

// The list's rename bar follows the window's renaming flag; the list's menu raises the flag.
QWidget* followWindowRenaming(QWidget* view)
{
    auto* list = qobject_cast<QueueList*>(view);
    MainWindow* window = MainWindow::enclosing(view);
    if (!list || !window)
        return view;
    list->setRenaming(window->renaming());
    list->onRenameSelection = [window] { window->setRenaming(true); };
    QObject::connect(window, &MainWindow::renamingChanged, list, &QueueList::setRenaming);
    return view;
}

// The views that have landed in their regions, placeholders for the rest, with the stage's own
// rules for when a failed picture's block shows and which icon the drop invitation carries.
MainWindowSlots windowSlots(ImageBrevixApp& app)
{
    MainWindowSlots regions = MainWindowSlots::placeholders();
    // The strip along the top; its search field's place is held by an empty widget of the field's size.
    regions.topBar = [&app](QWidget* parent) -> QWidget* {
        return new TopBar(app.model(), app.defaults(), new SearchField(app.model(), app.defaults()), parent);
    };
    regions.rail = [&app](QWidget* parent) {
        auto* rail = new RailContent(app.model(), app.defaults(), true, std::nullopt, parent);
        rail->setPresetEditorOpener([&app](const QString& id) { app.openPresetEditor(id); });
        return rail;
    };
    // The stage's content: the grid and an open picture lie in a photo stage under the summary
    // block; the list and the views still to land take their own kinds.
    regions.stageContent = [&app, fallback = regions.stageContent](StageContent content, QWidget* parent) -> QWidget* {
        switch (content) {
        case StageContent::heroOverCrop: {
            auto* hero = new HeroPhoto(app.defaults(), parent);
            auto* stage = new CropStageView(app.model(), app.defaults(), hero);
            // The crop bar floats over the stage only when the stage's plan asks; else it is docked.
            CropStageBar::follow(stage, app.model(), app.defaults(), [&app] {
                const std::optional<Stage::CropStagePlan> plan = Stage::stageContent(app.model(), Stage::WindowState()).crop;
                return plan && plan->showsBar;
            });
            hero->setMedia(stage);
            HeroPhotoFollow::openPicture(*hero, app.model());
            return hero;
        }
        case StageContent::grid: {
            auto* hero = new HeroPhoto(app.defaults(), parent);
            // The grid shares the window's thumbnail cache.
            MainWindow* window = MainWindow::enclosing(parent);
            QWidget* sheet = window ? makeContactSheetView(app.model(), app.defaults(), window->thumbnails(), hero)
                                    : makeContactSheetView(app.model(), app.defaults(), hero);
            hero->setMedia(sheet);
            HeroPhotoFollow::grid(*hero, app.model(), sheet);
            return hero;
        }
        case StageContent::list: {
            // The list's thumbnails come from the window's cache, shared with the filmstrip.
            MainWindow* window = MainWindow::enclosing(parent);
            return followWindowRenaming(
                makeQueueListView(app.model(), app.defaults(), window ? &window->thumbnails() : nullptr, parent));
        }
        case StageContent::heroOverPreview: {
            // The preview's floating controls ride above the summary block.
            auto* hero = new HeroPhoto(app.defaults(), parent);
            const SplitPreviewParts preview = makeSplitPreviewParts(app.model(), app.defaults(), hero);
            hero->setMedia(preview.stage);
            hero->setChrome(preview.chrome);
            // The picture's line also shows the result the preview holds while a new one is made.
            HeroPhotoFollow::openPicture(*hero, app.model(), heldResultLookups(preview.stage),
                [stage = preview.stage](std::function<void()> changed) { watchStagePictures(stage, std::move(changed)); });
            return hero;
        }
        default:
            return fallback(content, parent);
        }
    };
    // The strips under the pictures; the filmstrip shares the window's thumbnail cache.
    regions.deck = [&app](QWidget* parent) {
        // The selection bar's Rename opens the list's rename bar through the window's flag.
        QPointer<MainWindow> window = MainWindow::enclosing(parent);
        QWidget* deck = makeDeckView(app.model(), app.defaults(), parent, [window] {
            if (window)
                window->setRenaming(true);
        });
        // The crop bar sits in the deck's middle while a picture's crop is open; it comes and
        // goes on its spring (followed before the bar's holder is made).
        if (auto* view = qobject_cast<DeckView*>(deck)) {
            DeckMotion::CentreMotion* centreMotion = DeckMotion::followCentre(view, app.model());
            // Back and Apply go through the window's bar actions, which run them on its spring.
            const auto barActions = [&app, view] {
                if (MainWindow* window = MainWindow::enclosing(view))
                    return window->barActions();
                Stage::BarActions actions;
                actions.model = &app.model();
                return actions;
            };
            QWidget* centre = makeDockedCropBar(app.model(), app.defaults(), view, barActions);
            view->setCentre(centre);
            centreMotion->setCentre(centre);
        }
        // The split preview's docked bar lies over the same middle while a picture is previewed.
        if (auto* view = qobject_cast<DeckView*>(deck))
            attachDockedPreviewChrome(app.model(), app.defaults(), view);
        return deck;
    };
    regions.filmstrip = [&app](QWidget* parent) -> QWidget* {
        if (MainWindow* window = MainWindow::enclosing(parent))
            return makeFilmstripView(app.model(), app.defaults(), window->thumbnails(), parent);
        auto* cache = new ThumbnailCache();
        QWidget* strip = makeFilmstripView(app.model(), app.defaults(), *cache, parent);
        cache->setParent(strip);
        return strip;
    };
    // The watermark editor fills the window while a watermark is edited; its strip shares the
    // window's thumbnail cache.
    regions.watermarkEditor = [&app](QWidget* parent) -> QWidget* {
        return WatermarkEditor::inWindow(app.model(), true, parent);
    };
    // The drop motion behind the invitation while files are held over the empty window.
    regions.dropMotionScene = [](QWidget* parent) { return new DropMotionScene(true, true, parent); };
    // The work line of a running batch under the stage.
    regions.workLine = [](QWidget* parent) -> QWidget* { return new WorkLineView(parent); };
    // The notices over the pictures; the close button's tip reads the preferences.
    DefaultsStore& store = app.defaults();
    regions.troubleBanner = [&store](const Trouble& trouble, MainWindowSlots::TroubleAction onAction,
                                     std::function<void()> onClose, QWidget* parent) -> QWidget* {
        return new TroubleBanner(trouble, std::move(onAction), std::move(onClose), &store, parent);
    };
    regions.failBlock = [](const ItemTrouble& trouble, MainWindowSlots::TroubleAction onAction,
                           QWidget* parent) -> QWidget* { return new FailBlock(trouble, std::move(onAction), parent); };
    regions.undoFlyout = [](const QString& text, QWidget* parent) -> QWidget* { return new UndoFlyout(text, parent); };
    regions.failBlockPicture = [](const AppModel& model) -> std::optional<int> {
        const std::optional<BatchItem> picture = Stage::failBlockPicture(model);
        return picture ? std::optional<int>(picture->id) : std::nullopt;
    };
    regions.appIcon = [] {
        const std::optional<QIcon> icon = Stage::runsFromAppBundle();
        return icon ? icon->pixmap(64, 64) : QPixmap();
    };
    return regions;
}

}

MainWindowHost::MainWindowHost(ImageBrevixApp& app, const QString& id)
    : m_app(app), m_undoManager(std::make_shared<UndoManager>())
{
    setObjectName(id);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ImageBrevixApp::title);
    WindowChrome::apply(*this);
    // While a batch runs, the summary's eases, the sheen, the work line and the views' refreshes
    // after each snapshot ask their repaints at different turns: one frame a display frame.
    FramePace::install(this);
    auto* view = new MainWindow(app.model(), app.defaults(), true, app.assembly().makeImageFileChooser(),
                                windowSlots(app), this);
    // The window's own undo manager and Settings opener, handed to the model as it comes on screen.
    view->setWindowUndoManager(m_undoManager);
    view->setOpenSettings([&app] { app.showSettings(); });
    setCentralWidget(view);
    // The window opens with the keyboard on its content, not on the first of the top strip's
    // buttons (Qt's choice on activation), which would show a focus ring nobody asked for; the
    // first Tab still reaches the strip.
    view->setFocus(Qt::OtherFocusReason);
    // The sizes are those of the room the desktop's frame leaves in the available area, so that
    // the whole window, frame included, is on screen; it then fills that area.
    const std::optional<QSize> room = roomInAvailableArea();
    const auto fitMinimum = [this] {
        const double percent = TextScale::percent(m_app.defaults());
        setMinimumSize(MainWindowSize::minimumSize(roomInAvailableArea(), percent));
    };
    fitMinimum();
    // A larger text size widens the rail, and the least width with it.
    TextScale::follow(this, app.defaults(), fitMinimum);
    resize(MainWindowSize::defaultSize(room));
    if (room)
        WindowPlacement::fill(*this);

    // Changes only: the values the window opens with are not acted on.
    app.defaults().observe(DefaultsKeys::layout, this, [this] { storedLayoutChanged(); });
    connect(&app.model(), &AppModel::settingsChanged, this,
            [this] { DropPrefs::setLastRecipe(m_app.defaults(), m_app.model().settings()); });
}

std::optional<QSize> MainWindowHost::roomInAvailableArea()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry().marginsRemoved(WindowPlacement::estimatedFrame).size();
    return std::nullopt;
}

void MainWindowHost::storedLayoutChanged()
{
    // The list has no room for the crop stage or the comparison.
    if (m_app.defaults().stringValue(DefaultsKeys::layout) != QLatin1String("list"))
        return;
    ModelCalls::leaveCompare(m_app.model());
    m_app.model().setCroppingItemID(std::nullopt);
}

bool MainWindowHost::focusNextPrevChild(bool next)
{
    return ReadingOrder::moveFocus(this, next) || QMainWindow::focusNextPrevChild(next);
}

void MainWindowHost::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_app.launchTaskRan())
        m_app.launchTask();
}

void MainWindowHost::closeEvent(QCloseEvent* event)
{
    if (!m_app.mainWindowMayClose(this)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

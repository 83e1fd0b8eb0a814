#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/DropMotionScene/DropMotionPicker.h"
#include "BrevixUI/DropMotionScene/DropMotionScene.h"
#include "BrevixUI/MainWindow/DropTarget.h"
#include "BrevixUI/MainWindow/MainWindow.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "BrevixUI/Snapshot/Scenes/ContactSheetScenes.h"
#include "BrevixUI/SettingsWindow/SettingsFramePlan.h"
#include "BrevixUI/Snapshot/ProofWindow.h"
#include "BrevixUI/SystemState/SystemStateRow.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>
#include <QWidget>

namespace {

using Snapshotter::Scene;
using Snapshotter::SceneContext;
using Snapshotter::SceneGroup;

constexpr QSizeF dropTargetSize{900, 620};
// The window's content on a 1280 x 720 screen, under the desktop's panel, frame and menu bar.
constexpr QSizeF shortWindowSize{1281, 632};

// A fresh model over `items` on the run's throw-away preferences, owned by the window built
// over it; `stage` changes the model before the window reads it.
std::unique_ptr<QWidget> windowOver(SceneContext& context, const QList<BatchItem>& items,
                                    const std::function<void(AppModel&)>& stage = {}, bool interactive = true)
{
    AppModelServices services;
    services.defaults = std::shared_ptr<DefaultsStore>(&context.store, [](DefaultsStore*) {});
    auto model = std::make_unique<AppModel>(items, CompressionSettings(), QList<CustomPreset>(), nullptr,
                                            QList<SavedWatermark>(), false, services);
    if (stage)
        stage(*model);
    return Snapshotter::proofWindow(std::move(model), context.store, interactive);
}

Scene windowScene(const QString& name, ColorScheme scheme, std::function<QList<BatchItem>()> items,
                  std::function<void(AppModel&)> stage = {})
{
    Scene scene;
    scene.name = name;
    scene.scheme = scheme;
    scene.size = Snapshotter::proofWindowSize;
    scene.build = [items = std::move(items), stage = std::move(stage)](SceneContext& context) {
        return windowOver(context, items(), stage);
    };
    return scene;
}

Scene dropTargetScene(const QString& name, ColorScheme scheme, DropMotion motion)
{
    Scene scene;
    scene.name = name;
    scene.scheme = scheme;
    scene.size = dropTargetSize;
    scene.build = [motion](SceneContext& context) -> std::unique_ptr<QWidget> {
        auto target = std::make_unique<DropTarget>([] {}, context.store);
        target->setMotionScene(new DropMotionScene(true, true));
        target->setMotion(motion);
        target->setTargeted(true);
        return target;
    };
    return scene;
}

// A view padded on every edge and laid on the "panel" colour, drawn in the application's current
// theme (the accent the preferences choose) rather than the proofs' blue one, and `width` points
// wide with the height it asks for at that width.
class ThemedPanel : public QWidget
{
public:
    ThemedPanel(QWidget* content, DefaultsStore& store, int padding, int width)
        : m_content(content), m_padding(padding), m_width(width)
    {
        m_inner = new QWidget(this);
        DesignEnvironment::setDesignKitTheme(m_inner, BrevixTokens::theme(std::nullopt, store, std::nullopt));
        content->setParent(m_inner);
    }

    QSize sizeHint() const override
    {
        return {m_width + 2 * m_padding, m_content->heightForWidth(m_width) + 2 * m_padding};
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        m_inner->setGeometry(rect());
        m_content->setGeometry(m_padding, m_padding, m_width, m_content->heightForWidth(m_width));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), DesignEnvironment::values(m_inner).colors()(QStringLiteral("panel")));
    }

private:
    QWidget* m_content;
    QWidget* m_inner;
    int m_padding;
    int m_width;
};

// The drop animation's chooser as the Settings window shows it: the pictures 24 points in from
// every edge (the chooser keeps the halo's room around them itself).
Scene dropMotionPickerScene(const QString& name, ColorScheme scheme)
{
    Scene scene;
    scene.name = name;
    scene.scheme = scheme;
    scene.build = [](SceneContext& context) -> std::unique_ptr<QWidget> {
        auto* picker = new DropMotionPicker(context.store);
        return std::make_unique<ThemedPanel>(picker, context.store, 24 - DropMotionPicker::haloMargin,
                                             picker->sizeHint().width());
    };
    return scene;
}

Scene systemRowScene(const QString& name, bool isOn)
{
    Scene scene;
    scene.name = name;
    scene.scheme = ColorScheme::dark;
    scene.build = [isOn](SceneContext& context) -> std::unique_ptr<QWidget> {
        auto* row = new SystemStateRow(
            QStringLiteral("Control everything without the mouse"),
            QStringLiteral("Tab only moves between controls when the computer\u2019s own \u201cKeyboard "
                           "navigation\u201d switch is on. The desktop keeps it in system settings, off out of the "
                           "box. Menu shortcuts and Escape work either way."),
            isOn, [] {}, context.store);
        return std::make_unique<ThemedPanel>(row, context.store, 24, 487);
    };
    return scene;
}

QList<BatchItem> processed()
{
    return Snapshotter::processedSamples(Snapshotter::samples());
}

// The one-line notice over the processed samples, drawn for a proof (not interactive). With
// `ticked`, select mode is on and the first three pictures are ticked before the notice comes.
Scene noticeScene(const QString& name, ColorScheme scheme, const QString& notice, bool ticked)
{
    Scene scene;
    scene.name = name;
    scene.scheme = scheme;
    scene.size = Snapshotter::proofWindowSize;
    scene.build = [notice, ticked](SceneContext& context) {
        return windowOver(
            context, processed(),
            [notice, ticked](AppModel& model) {
                if (ticked) {
                    model.setIsSelecting(true);
                    const QList<BatchItem> items = model.snapshot().items;
                    for (int i = 0; i < std::min<qsizetype>(3, items.size()); ++i)
                        model.selecting().toggleSelection(items.at(i).id);
                }
                model.post(notice);
            },
            false);
    };
    return scene;
}

// Five of the processed samples in the grid of a window as large as a 1280 x 720 screen leaves.
Scene fivePictureGrid()
{
    Scene scene = windowScene(QStringLiteral("grid-five-light"), ColorScheme::light,
                              [] { return processed().mid(0, 5); });
    scene.size = shortWindowSize;
    return scene;
}

// The first picture's crop open in a window as large as a 1280 x 720 screen leaves: the crop bar
// docked in the deck, beside the deck's own words.
Scene cropWindow(const QString& name, ColorScheme scheme)
{
    Scene scene = windowScene(name, scheme, processed, [](AppModel& model) {
        if (!model.snapshot().items.isEmpty())
            model.setCroppingItemID(model.snapshot().items.first().id);
    });
    scene.size = shortWindowSize;
    return scene;
}

// The empty window as large as a 1280 x 720 screen leaves: the drop invitation beside the rail.
Scene shortEmptyWindow(const QString& name, ColorScheme scheme)
{
    Scene scene = windowScene(name, scheme, [] { return QList<BatchItem>(); });
    scene.size = shortWindowSize;
    return scene;
}

// The list (or the grid) in a window as large as a 1280 x 720 screen leaves, its first picture
// selected: the selection bar in the deck beside the deck's own controls, and the list's columns
// in its room.
Scene shortWindowWithSelection(const QString& name, ColorScheme scheme, const QString& layout = QStringLiteral("list"))
{
    Scene scene = windowScene(name, scheme, processed, [](AppModel& model) {
        if (!model.snapshot().items.isEmpty())
            model.selecting().toggleSelection(model.snapshot().items.first().id);
    });
    scene.size = shortWindowSize;
    scene.setUp = [layout](SceneContext& context) { context.store.setString(DefaultsKeys::layout, layout); };
    scene.undo = [](SceneContext& context) { context.store.remove(DefaultsKeys::layout); };
    return scene;
}

// The list of a window as large as a 1280 x 720 screen leaves, sorted by `key`, its first picture
// ticked: the sorted heading keeps its arrow, the other figure columns giving it their room first.
Scene shortListSorted(const QString& name, ColorScheme scheme, SortKey key)
{
    Scene scene = windowScene(name, scheme, processed, [key](AppModel& model) {
        model.queue().setSort(key);
        if (!model.snapshot().items.isEmpty())
            model.selecting().toggleSelection(model.snapshot().items.first().id);
    });
    scene.size = shortWindowSize;
    scene.setUp = [](SceneContext& context) { context.store.setString(DefaultsKeys::layout, QStringLiteral("list")); };
    scene.undo = [](SceneContext& context) { context.store.remove(DefaultsKeys::layout); };
    return scene;
}

// The list of a window as large as a 1280 x 720 screen leaves, every picture written to several
// files, sorted by `key`: each output line's size and saving stays whole under its column, and the
// sorted heading keeps its whole word.
Scene shortOutputsListSorted(const QString& name, ColorScheme scheme, SortKey key)
{
    Scene scene = windowScene(
        name, scheme,
        [] { return Snapshotter::mapSamples(processed(), Snapshotter::outputsOn(OutputRows::starters())); },
        [key](AppModel& model) {
            model.editSettings([](CompressionSettings& settings) { settings.outputs = OutputRows::starters(); });
            model.queue().setSort(key);
        });
    scene.size = shortWindowSize;
    scene.setUp = [](SceneContext& context) { context.store.setString(DefaultsKeys::layout, QStringLiteral("list")); };
    scene.undo = [](SceneContext& context) { context.store.remove(DefaultsKeys::layout); };
    return scene;
}

// The grid of a window as large as a 1280 x 720 screen leaves in select mode, its first picture
// picked: every tile shows its round tick, the first one ticked.
Scene shortGridPicking(const QString& name, ColorScheme scheme)
{
    Scene scene = windowScene(name, scheme, processed, [](AppModel& model) {
        model.setIsSelecting(true);
        if (!model.snapshot().items.isEmpty())
            model.selecting().toggleSelection(model.snapshot().items.first().id);
    });
    scene.size = shortWindowSize;
    scene.setUp = [](SceneContext& context) { context.store.setString(DefaultsKeys::layout, QStringLiteral("grid")); };
    scene.undo = [](SceneContext& context) { context.store.remove(DefaultsKeys::layout); };
    return scene;
}

// Several outputs per picture: the pictures carry one output per ticked starter row, and the
// batch settings carry the rows.
Scene outputsScene(const QString& name, ColorScheme scheme, const QString& layout)
{
    Scene scene = windowScene(
        name, scheme,
        [] { return Snapshotter::mapSamples(processed(), Snapshotter::outputsOn(OutputRows::starters())); },
        [](AppModel& model) {
            model.editSettings([](CompressionSettings& settings) { settings.outputs = OutputRows::starters(); });
        });
    scene.setUp = [layout](SceneContext& context) { context.store.setString(DefaultsKeys::layout, layout); };
    scene.undo = [](SceneContext& context) { context.store.remove(DefaultsKeys::layout); };
    return scene;
}

// The window as the README shows it: the processed samples with a picture in every tile (the
// failed one keeps its mark), in the default dark look.
Scene readmeScene()
{
    Scene scene;
    scene.name = QStringLiteral("readme-window-dark");
    scene.scheme = ColorScheme::dark;
    scene.size = Snapshotter::proofWindowSize;
    scene.build = [](SceneContext& context) -> std::unique_ptr<QWidget> {
        const QList<BatchItem> items = processed();
        std::unique_ptr<QWidget> window = windowOver(context, items);
        if (auto* main = qobject_cast<MainWindow*>(window.get()))
            sampleThumbnails(main->thumbnails(), items);
        return window;
    };
    return scene;
}

}

void Snapshotter::SceneGroups::addMainWindowScenes(SceneRegistry& registry)
{
    const auto add = [&registry](Scene scene) { registry.add(SceneGroup::mainWindow, std::move(scene)); };
    const auto asTheyAre = [] { return Snapshotter::samples(); };
    const auto none = [] { return QList<BatchItem>(); };

    add(windowScene(QStringLiteral("app-light"), ColorScheme::light, processed));
    add(windowScene(QStringLiteral("app-dark"), ColorScheme::dark, asTheyAre));
    add(readmeScene());

    add(dropTargetScene(QStringLiteral("empty-drag-dark"), ColorScheme::dark, DropMotion::tiles));
    add(dropTargetScene(QStringLiteral("empty-drag-light"), ColorScheme::light, DropMotion::tiles));
    add(dropTargetScene(QStringLiteral("drop-breath-dark"), ColorScheme::dark, DropMotion::breath));
    add(dropTargetScene(QStringLiteral("drop-fan-dark"), ColorScheme::dark, DropMotion::fan));

    add(dropMotionPickerScene(QStringLiteral("drop-motion-picker-dark"), ColorScheme::dark));
    add(dropMotionPickerScene(QStringLiteral("drop-motion-picker-light"), ColorScheme::light));

    add(systemRowScene(QStringLiteral("system-row-off"), false));
    add(systemRowScene(QStringLiteral("system-row-on"), true));

    Scene doubleText = windowScene(QStringLiteral("text-200-dark"), ColorScheme::dark, processed);
    doubleText.setUp = [](SceneContext&) { TextScale::setHarnessOverride(200); };
    doubleText.undo = [](SceneContext&) { TextScale::setHarnessOverride(std::nullopt); };
    add(doubleText);
    // Beside it, the views with the most words at twice the text, each as its own scene draws it
    // at 100 %, at a size with room for the longer view.
    const int rail = BrevixTokens::Metrics::railWidthAt(200);
    MemoryDefaultsStore doubledStore;
    doubledStore.setDouble(TextScale::key, 200);
    const QSizeF settings(settingsWindowSize(doubledStore));
    const std::pair<QString, std::pair<SceneGroup, QSizeF>> doubled[] = {
        {QStringLiteral("rail-dark"), {SceneGroup::railPlain, QSizeF(rail, 1800)}},
        {QStringLiteral("rail-watermark-dark"), {SceneGroup::railPlain, QSizeF(rail, 2000)}},
        // The outputs' rows with their include boxes, and the effort's choices under the quality.
        {QStringLiteral("rail-outputs-dark"), {SceneGroup::railVariants, QSizeF(rail, 2600)}},
        {QStringLiteral("rail-avif-dark"), {SceneGroup::railVariants, QSizeF(rail, 2000)}},
        {QStringLiteral("listview-dark"), {SceneGroup::listAndFilmstrip, QSizeF(981, 560)}},
        {QStringLiteral("prefs-general-whole"), {SceneGroup::settingsWindow, QSizeF(552, 1150)}},
        {QStringLiteral("editor-text-dark"), {SceneGroup::watermarkEditor, QSizeF(1401, 1500)}},
        {QStringLiteral("editor-qr-dark"), {SceneGroup::watermarkEditor, QSizeF(1401, 1500)}},
        // The Settings window as large as twice the text makes it, and its panes with pop-ups whole.
        {QStringLiteral("prefs-watch-clipboard"), {SceneGroup::settingsWindow, settings}},
        {QStringLiteral("prefs-files-whole"), {SceneGroup::settingsWindow, QSizeF(552, 1250)}},
        {QStringLiteral("prefs-watch-whole"), {SceneGroup::settingsWindow, QSizeF(552, 1500)}},
        {QStringLiteral("prefs-compression-whole"), {SceneGroup::settingsWindow, QSizeF(552, 1500)}},
        {QStringLiteral("prefs-watch-folder-open"), {SceneGroup::settingsWindow, QSizeF(552, 1300)}},
    };
    for (const auto& [name, where] : doubled)
        for (const Scene& scene : registry.group(where.first))
            if (scene.name == name) {
                Scene twice = atTextScale(scene, 200);
                twice.size = where.second;
                add(twice);
            }
    // Five pictures in the grid under the summary block, at every larger text size, in a window
    // no taller than a 1280 x 720 screen leaves: the block keeps its room clear of the chips.
    for (const double percent : textScaleSteps)
        add(atTextScale(fivePictureGrid(), percent));
    add(cropWindow(QStringLiteral("crop-window-dark"), ColorScheme::dark));
    add(atTextScale(cropWindow(QStringLiteral("crop-window-dark"), ColorScheme::dark), 200));
    add(atTextScale(cropWindow(QStringLiteral("crop-window-light"), ColorScheme::light), 200));

    add(shortWindowWithSelection(QStringLiteral("list-selected-dark"), ColorScheme::dark));
    add(atTextScale(shortWindowWithSelection(QStringLiteral("list-selected-dark"), ColorScheme::dark), 200));
    add(atTextScale(shortWindowWithSelection(QStringLiteral("list-selected-light"), ColorScheme::light), 200));
    add(atTextScale(shortListSorted(QStringLiteral("list-sorted-light"), ColorScheme::light, SortKey::compressed), 200));
    add(atTextScale(shortOutputsListSorted(QStringLiteral("list-outputs-original-light"), ColorScheme::light, SortKey::original), 200));
    add(atTextScale(shortOutputsListSorted(QStringLiteral("list-outputs-compressed-dark"), ColorScheme::dark, SortKey::compressed), 200));
    add(atTextScale(shortOutputsListSorted(QStringLiteral("list-outputs-saved-light"), ColorScheme::light, SortKey::saved), 200));
    add(atTextScale(shortWindowWithSelection(QStringLiteral("grid-selected-dark"), ColorScheme::dark, QStringLiteral("grid")), 200));
    add(atTextScale(shortGridPicking(QStringLiteral("grid-picking-dark"), ColorScheme::dark), 200));
    add(atTextScale(shortGridPicking(QStringLiteral("grid-picking-light"), ColorScheme::light), 200));

    add(outputsScene(QStringLiteral("set-list-dark"), ColorScheme::dark, QStringLiteral("list")));
    add(outputsScene(QStringLiteral("set-grid-light"), ColorScheme::light, QStringLiteral("grid")));

    add(windowScene(QStringLiteral("find-typing-dark"), ColorScheme::dark, asTheyAre,
                    [](AppModel& model) { model.queue().setSearchText(QStringLiteral("png")); }));

    add(windowScene(QStringLiteral("empty-light"), ColorScheme::light, none));
    add(windowScene(QStringLiteral("empty-dark"), ColorScheme::dark, none));
    // The invitation's words wrap in the room a short window leaves them at twice the text.
    add(atTextScale(shortEmptyWindow(QStringLiteral("empty-short-light"), ColorScheme::light), 200));
    add(atTextScale(shortEmptyWindow(QStringLiteral("empty-short-dark"), ColorScheme::dark), 200));

    const QString saved = QStringLiteral("Saved 4 files · kept 2 originals (already smallest).");
    add(noticeScene(QStringLiteral("notice-light"), ColorScheme::light, saved, false));
    add(noticeScene(QStringLiteral("notice-dark"), ColorScheme::dark, saved, false));
    const QString three = QStringLiteral("Saved 3 files.");
    add(noticeScene(QStringLiteral("bottom-slot-dark"), ColorScheme::dark, three, true));
    add(noticeScene(QStringLiteral("bottom-slot-light"), ColorScheme::light, three, true));
}

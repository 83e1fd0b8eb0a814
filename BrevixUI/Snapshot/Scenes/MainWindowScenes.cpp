#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/MainWindow/DropTarget.h"
#include "BrevixUI/MainWindow/MainWindow.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QWidget>

namespace {

using Snapshotter::Scene;
using Snapshotter::SceneContext;
using Snapshotter::SceneGroup;

constexpr QSizeF windowSize{1281, 960};
constexpr QSizeF dropTargetSize{900, 620};

// A proof has no file chooser: the button is there and opens nothing.
class NoChooser : public ImageFileChooser
{
public:
    QList<QUrl> chooseImages(QWidget*) override { return {}; }
};

// A fresh model over `items` on the run's throw-away preferences, owned by the window built
// over it; `stage` changes the model before the window reads it.
std::unique_ptr<QWidget> windowOver(SceneContext& context, const QList<BatchItem>& items,
                                    const std::function<void(AppModel&)>& stage = {})
{
    AppModelServices services;
    services.defaults = std::shared_ptr<DefaultsStore>(&context.store, [](DefaultsStore*) {});
    auto* model = new AppModel(items, CompressionSettings(), {}, nullptr, {}, false, services);
    if (stage)
        stage(*model);
    auto window = std::make_unique<MainWindow>(*model, context.store, true, std::make_shared<NoChooser>());
    // Last child of the window: it goes after every view that reads it.
    model->setParent(window.get());
    return window;
}

Scene windowScene(const QString& name, ColorScheme scheme, std::function<QList<BatchItem>()> items,
                  std::function<void(AppModel&)> stage = {})
{
    Scene scene;
    scene.name = name;
    scene.scheme = scheme;
    scene.size = windowSize;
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
        target->setMotion(motion);
        target->setTargeted(true);
        return target;
    };
    return scene;
}

QList<BatchItem> processed()
{
    return Snapshotter::processedSamples(Snapshotter::samples());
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

}

void Snapshotter::SceneGroups::addMainWindowScenes(SceneRegistry& registry)
{
    const auto add = [&registry](Scene scene) { registry.add(SceneGroup::mainWindow, std::move(scene)); };
    const auto asTheyAre = [] { return Snapshotter::samples(); };
    const auto none = [] { return QList<BatchItem>(); };

    add(windowScene(QStringLiteral("app-light"), ColorScheme::light, processed));
    add(windowScene(QStringLiteral("app-dark"), ColorScheme::dark, asTheyAre));

    add(dropTargetScene(QStringLiteral("empty-drag-dark"), ColorScheme::dark, DropMotion::tiles));
    add(dropTargetScene(QStringLiteral("empty-drag-light"), ColorScheme::light, DropMotion::tiles));
    add(dropTargetScene(QStringLiteral("drop-breath-dark"), ColorScheme::dark, DropMotion::breath));
    add(dropTargetScene(QStringLiteral("drop-fan-dark"), ColorScheme::dark, DropMotion::fan));

    Scene doubleText = windowScene(QStringLiteral("text-200-dark"), ColorScheme::dark, processed);
    doubleText.setUp = [](SceneContext&) { TextScale::setHarnessOverride(200); };
    doubleText.undo = [](SceneContext&) { TextScale::setHarnessOverride(std::nullopt); };
    add(doubleText);

    add(outputsScene(QStringLiteral("set-list-dark"), ColorScheme::dark, QStringLiteral("list")));
    add(outputsScene(QStringLiteral("set-grid-light"), ColorScheme::light, QStringLiteral("grid")));

    add(windowScene(QStringLiteral("find-typing-dark"), ColorScheme::dark, asTheyAre,
                    [](AppModel& model) { model.setSearchText(QStringLiteral("png")); }));

    add(windowScene(QStringLiteral("empty-light"), ColorScheme::light, none));
    add(windowScene(QStringLiteral("empty-dark"), ColorScheme::dark, none));
}

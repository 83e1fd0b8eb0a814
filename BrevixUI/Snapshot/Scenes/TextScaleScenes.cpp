// The surfaces that are not a view of the window, at every larger text size: the rail's Preset
// pop-up open under its button, the quit question, the About page at its own size and the
// activity panel at its own. (The
// five-picture grid at each size is the main window's, beside its other scenes.)
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/About/AboutView.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Rail/PresetMenus.h"
#include "BrevixUI/Rail/PresetSectionPlan.h"
#include "BrevixUI/SettingsRail/RailPopUpButton.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using Snapshotter::Scene;
using Snapshotter::SceneContext;
using Snapshotter::SceneGroup;

constexpr int popUpWidth = 300;
constexpr int popUpPadding = 16;

// The rail's Preset pop-up as a click leaves it: the button, and under it the open menu, its
// checked entry first, drawn in the menu's own look on the rail's surface.
class OpenPopUp : public QWidget
{
public:
    explicit OpenPopUp(DefaultsStore& store)
    {
        setObjectName(QStringLiteral("openPopUp"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(popUpPadding, popUpPadding, popUpPadding, popUpPadding);
        column->setSpacing(4);
        m_button = new RailPopUpButton(QStringLiteral("Preset"), store, this);
        const std::optional<QString> web = QStringLiteral("web");
        m_button->setTitle(QStringLiteral("Web \u00b7 JPEG 75, max 2560 px"));
        m_menu = PresetMenus::make(PresetSectionPlan::menu({}, web), web, [](const std::optional<QString>&) {});
        // Drawn in place, as a part of this view rather than a window of its own.
        m_menu->setParent(this, Qt::Widget);
        m_menu->setObjectName(QStringLiteral("openPopUp.menu"));
        m_menu->setMinimumWidth(popUpWidth);
        column->addWidget(m_button);
        column->addWidget(m_menu);
        column->addStretch(1);
    }

    QMenu* menu() const { return m_menu; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("panel")));
    }

private:
    RailPopUpButton* m_button;
    QMenu* m_menu;
};

Scene popUpScene(const QString& name)
{
    Scene scene;
    scene.name = name;
    scene.scheme = ColorScheme::dark;
    scene.build = [](SceneContext& context) -> std::unique_ptr<QWidget> { return std::make_unique<OpenPopUp>(context.store); };
    return scene;
}

Scene aboutScene(const QString& name)
{
    Scene scene;
    scene.name = name;
    scene.scheme = ColorScheme::light;
    scene.build = [](SceneContext& context) -> std::unique_ptr<QWidget> {
        return std::make_unique<AboutView>(context.store, QStringLiteral("Version 1.0 (1)"), std::nullopt,
                                           Acknowledgements::ofThisBuild());
    };
    return scene;
}

}

Snapshotter::Scene Snapshotter::SceneGroups::atTextScale(Scene scene, double percent)
{
    scene.name = QStringLiteral("text-%1-").arg(int(percent)) + scene.name;
    scene.setUp = [percent, setUp = scene.setUp](SceneContext& context) {
        if (setUp)
            setUp(context);
        TextScale::setHarnessOverride(percent);
    };
    scene.undo = [undo = scene.undo](SceneContext& context) {
        TextScale::setHarnessOverride(std::nullopt);
        if (undo)
            undo(context);
    };
    return scene;
}

void Snapshotter::SceneGroups::addTextScaleScenes(SceneRegistry& registry)
{
    for (const double percent : textScaleSteps) {
        registry.add(SceneGroup::mainWindow, atTextScale(popUpScene(QStringLiteral("preset-popup-dark")), percent));
        registry.add(SceneGroup::mainWindow, atTextScale(quitAlertScene(QStringLiteral("quit-alert-light"), ColorScheme::light), percent));
        registry.add(SceneGroup::mainWindow, atTextScale(aboutScene(QStringLiteral("about-light")), percent));
        addActivityTextScaleScenes(registry, SceneGroup::mainWindow, percent);
    }
}

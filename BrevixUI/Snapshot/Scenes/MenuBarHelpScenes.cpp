// The help panel of a control, a long help with a guide section and a short one without, dark
// then light, on "lift" at 236 x 120. Its link is wired as in the application (through the guide
// link); the callback that would close the popover does nothing.
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/ControlHelp/GuideLink.h"
#include "BrevixUI/ControlHelp/InfoPanel.h"

#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

namespace Snapshotter::SceneGroups {

namespace {

// The panel on the popover's "lift", filling the scene.
class LiftedPanel : public QWidget {
public:
    LiftedPanel(const ControlHelp& help, DefaultsStore& store)
    {
        m_panel = new InfoPanel(help, [] {}, [](const QString& anchor) { GuideLink::open(anchor); }, store, this);
    }

    QSize sizeHint() const override { return QSize(InfoPanel::panelWidth, 120); }

protected:
    void resizeEvent(QResizeEvent*) override { m_panel->setGeometry(rect()); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()("lift"));
    }

private:
    InfoPanel* m_panel;
};

}

void addMenuBarHelpScenes(SceneRegistry& registry)
{
    const ControlHelp longHelp(QStringLiteral("Quality drops until each file fits, never above your setting"),
                               QStringLiteral("Quality is searched downward until each file fits. Your quality setting "
                                              "stays the ceiling, so nothing comes out worse than you asked for."),
                               QStringLiteral("quality"));
    const ControlHelp shortHelp(QStringLiteral("More detail, more bytes"));
    for (const auto& [suffix, scheme] : {std::pair{"dark", ColorScheme::dark}, std::pair{"light", ColorScheme::light}})
        for (const auto& [entry, help] : {std::pair{"long", longHelp}, std::pair{"short", shortHelp}})
            registry.add(SceneGroup::menuBarAndHelpPanels,
                         {QStringLiteral("info-") + entry + QLatin1Char('-') + suffix, scheme,
                          [help](SceneContext& context) { return std::make_unique<LiftedPanel>(help, context.store); },
                          QSizeF(InfoPanel::panelWidth, 120)});
}

}

// The Settings window's panes, each in the whole window, and the General pane alone at its full
// height on the dark "panel".
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/SettingsParts/PrefsPane.h"
#include "BrevixUI/SettingsWindow/Panes/GeneralPane.h"
#include "BrevixUI/SettingsWindow/SettingsFramePlan.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Theme/Theme.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

using namespace Snapshotter;

// The General pane's groups need a window's bindings; the window itself stays hidden.
class WholeGeneralPane : public QWidget {
public:
    explicit WholeGeneralPane(DefaultsStore& store)
        : m_window(new SettingsWindow(store, {}, nullptr, this)), m_pane(new PrefsPane(QStringLiteral("General"), store))
    {
        m_window->hide();
        GeneralPane::fill(*m_window, *m_pane);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(int(SettingsFrame::areaPaddingX), int(SettingsFrame::areaPaddingY),
                                   int(SettingsFrame::areaPaddingX), int(SettingsFrame::areaPaddingY));
        layout->addWidget(m_pane);
        layout->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), proofTheme().color(QStringLiteral("panel"), true));
    }

private:
    SettingsWindow* m_window;
    PrefsPane* m_pane;
};

void showPane(SceneContext& context, const QString& pane)
{
    context.store.setString(DefaultsKeys::settingsPane, pane);
}

void forgetPane(SceneContext& context)
{
    context.store.remove(DefaultsKeys::settingsPane);
}

}

void Snapshotter::SceneGroups::addSplitSettingsFeatureScenes(SceneRegistry& registry)
{
    registry.add(SceneGroup::settingsWindow,
                 {QStringLiteral("prefs-general"), ColorScheme::dark,
                  [](SceneContext& context) { return std::make_unique<SettingsWindow>(context.store, QList<CustomPreset>(), nullptr); },
                  QSizeF(SettingsFrame::width, SettingsFrame::height),
                  [](SceneContext& context) { showPane(context, QStringLiteral("general")); }, forgetPane});
    registry.add(SceneGroup::settingsWindow,
                 {QStringLiteral("prefs-general-whole"), ColorScheme::dark,
                  [](SceneContext& context) { return std::make_unique<WholeGeneralPane>(context.store); },
                  QSizeF(552, 900), [](SceneContext& context) { showPane(context, QStringLiteral("general")); },
                  forgetPane});
}

#include "BrevixUI/App/SettingsWindowHost.h"

#include "BrevixUI/App/ImageBrevixApp.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelLaunchPrefs.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Look/WindowPlacement.h"
#include "BrevixUI/Signals/Notifier.h"

#include "BrevixCore/Clipboard/ClipboardCenter.h"
#include "Platform/Defaults/DefaultsKeys.h"

#include "BrevixUI/SettingsWindow/SettingsWindow.h"

#include <QHideEvent>
#include <QVBoxLayout>

#include <tuple>

SettingsWindowHost::SettingsWindowHost(ImageBrevixApp& app, QWidget* parent)
    : QWidget(parent, Qt::Window), m_app(app)
{
    setObjectName(ImageBrevixApp::settingsWindowID);
    setWindowTitle(title);
    AppModel& model = app.model();
    m_view = new SettingsWindow(app.defaults(), model.presets().customPresets(), app.updater(), this);
    m_view->setSaveFolderChooser([&model] { return model.saving().chooseSaveLocation(); });
    connect(&model.presets(), &AppModelPresets::customPresetsChanged, m_view,
            [this, &model] { m_view->setCustomPresets(model.presets().customPresets()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The window is the view's fixed size, which grows with the text within the screen.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    fitToScreen();
    TextScale::follow(this, app.defaults(), [this] { fitToScreen(); });
}

void SettingsWindowHost::fitToScreen()
{
    // By the frame it is likely to get until the window manager has framed it: the room is then
    // the same before and after, and the window does not change its size as it is framed.
    const QRect area = WindowPlacement::availableArea(*this);
    m_view->setRoom(area.isEmpty() ? std::nullopt
                                   : std::optional<QSize>(area.marginsRemoved(WindowPlacement::likelyFrame(*this)).size()));
    if (!isVisible())
        return;
    layout()->activate();
    WindowPlacement::keepInside(*this);
}

void SettingsWindowHost::appeared()
{
    AppModel& model = m_app.model();
    model.launchPreferences().setRecipeDefaultsOnOpen(model.launchPreferences().recipeDefaultsNow());
}

void SettingsWindowHost::disappeared()
{
    AppModel& model = m_app.model();
    if (AppWatch* watch = m_app.watch())
        watch->refresh();
    m_app.clipboard().refreshWatching();
    // Read strictly: only a stored Boolean counts; anything else takes the default.
    std::ignore = model.launchPreferences().pushCompressOnDrop(model.launchPreferences().compressOnDropPreference());
    std::ignore = model.launchPreferences().pushMeasuresHeadroom(
        Notifier::boolValue(DefaultsKeys::measuresQualityHeadroom, false, m_app.defaults()));
    model.launchPreferences().applyImagesAtOnce();
    model.launchPreferences().applyRecipeDefaults();
}

void SettingsWindowHost::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        // The screen it opens on, by the frame the desktop draws once it has.
        fitToScreen();
        appeared();
    }
}

void SettingsWindowHost::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window has not gone away.
    if (!event->spontaneous())
        disappeared();
}

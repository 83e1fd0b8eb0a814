// The activity panel in both schemes, on "panel" as wide as the panel and at least 640 high (320 x
// 640 at 100 %): three watch results from two folders and a picture compressed off a clipboard of
// its own, over centres made for the scene on the run's throw-away preferences (never the user's
// clipboard or preferences). Still: no motion. The dark one is drawn again at every larger text
// size; at 200 %, both are drawn again held to the room the tray's pop-up has on a 1280 x 720
// screen (718 high inside its 1-pixel edge): the foot in view and the list, cut above it, with
// its scroll indicator.
//
// The help panel of a control, a long help with a guide section and a short one without, dark
// then light, on "lift", 236 wide and 120 high or as tall as the panel's text needs (the interface
// font here is wider than the one the sizes were first drawn with, so the long help wraps to one
// more line, and a fixed 120 would cut its link in half). Its link is wired as in the application (through the guide
// link); the callback that would close the popover does nothing.
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixCore/Clipboard/ClipboardCenter.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "BrevixUI/ActivityPanel/ActivityPanel.h"
#include "BrevixUI/ControlHelp/GuideLink.h"
#include "BrevixUI/ControlHelp/InfoPanel.h"
#include "BrevixUI/Snapshot/ProofPictures.h"
#include "BrevixUI/WatchCenter/WatchCenter.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Pasteboard/MemoryPasteboard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace Snapshotter::SceneGroups {

namespace {

constexpr int sceneHeight = 640;
constexpr int compressionTimeoutMs = 20000;

// Holds the centres the panel reads, and the panel at its top on "panel".
class ActivityScene : public QWidget
{
public:
    // `most`: the height the panel is held to, the scene then as tall as the panel.
    explicit ActivityScene(DefaultsStore& store, std::optional<int> most = std::nullopt)
        : m_most(most)
        , m_folders(store)
        , m_center(m_folders, store)
        , m_clipboard(m_pasteboard, store, [] { return Pasteboard::Access::granted; })
    {
    }

    QSize sizeHint() const override
    {
        const QSize panel = m_panel ? m_panel->sizeHint() : QSize(ActivityPanel::panelWidth, 0);
        return {panel.width(), m_most ? panel.height() : std::max(sceneHeight, panel.height())};
    }
    ~ActivityScene() override { delete m_panel; }

    // False when the clipboard's compression did not finish in time.
    bool stage(const QString& folder)
    {
        // Oldest first: the newest result is listed first.
        const auto run = [&](const QString& source, const QString& name, qint64 original, qint64 result) {
            const QString in = QDir(folder).filePath(source + QStringLiteral("/") + name);
            m_center.handleRun({QUuid::createUuid(), in, in, original, result});
        };
        run(QStringLiteral("Screenshots"), QStringLiteral("contact-sheet.png"), 1'000'000, 370'000);
        run(QStringLiteral("Inbox"), QStringLiteral("shoot-013.jpg"), 4'000'000, 1'160'000);
        run(QStringLiteral("Inbox"), QStringLiteral("shoot-014.jpg"), 4'000'000, 1'040'000);

        m_clipboard.refreshWatching();
        m_pasteboard.copy({{PasteboardType::png, clipboardSamplePNG()}});
        m_clipboard.poll();
        QDeadlineTimer deadline(compressionTimeoutMs);
        while (!m_clipboard.current() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!m_clipboard.current())
            return false;
        m_panel = new ActivityPanel(m_center, m_clipboard, m_center.defaults(), false, {}, {}, this);
        if (m_most)
            m_panel->setMostHeight(*m_most);
        m_panel->move(0, 0);
        return true;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("panel")));
    }

private:
    std::optional<int> m_most;
    DefaultsWatchFolderStore m_folders;
    WatchCenter m_center;
    MemoryPasteboard m_pasteboard;
    ClipboardCenter m_clipboard;
    ActivityPanel* m_panel = nullptr;
};

// The panel on the popover's "lift", filling the scene.
class LiftedPanel : public QWidget {
public:
    LiftedPanel(const ControlHelp& help, DefaultsStore& store)
    {
        m_panel = new InfoPanel(help, [] {}, [](const QString& anchor) { GuideLink::open(anchor); }, store, this);
    }

    QSize sizeHint() const override
    {
        return QSize(InfoPanel::panelWidth, std::max(leastHeight, m_panel->heightForWidth(InfoPanel::panelWidth)));
    }
    static constexpr int leastHeight = 120;

protected:
    void resizeEvent(QResizeEvent*) override { m_panel->setGeometry(rect()); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()("lift"));
    }

private:
    InfoPanel* m_panel;
};

Scene activityScene(const QString& name, ColorScheme scheme, std::optional<int> most = std::nullopt)
{
    Scene scene{name, scheme,
                [most](SceneContext& context) -> std::unique_ptr<QWidget> {
                    auto view = std::make_unique<ActivityScene>(context.store, most);
                    if (!view->stage(context.folder))
                        return nullptr;
                    return view;
                },
                std::nullopt};
    scene.setUp = [](SceneContext& context) {
        context.store.setInteger(DefaultsKeys::clipboardFloorBytes, 0);
        context.store.setBool(DefaultsKeys::clipboardWatching, true);
    };
    scene.undo = [](SceneContext& context) {
        context.store.remove(DefaultsKeys::clipboardFloorBytes);
        context.store.remove(DefaultsKeys::clipboardWatching);
    };
    return scene;
}

}

void addActivityTextScaleScenes(SceneRegistry& registry, SceneGroup group, double percent)
{
    registry.add(group, atTextScale(activityScene(QStringLiteral("menubar-dark"), ColorScheme::dark), percent));
    if (percent != 200)
        return;
    constexpr int heldOnAShortScreen = 720 - 2;
    registry.add(group, atTextScale(activityScene(QStringLiteral("menubar-held-dark"), ColorScheme::dark, heldOnAShortScreen),
                                    percent));
    registry.add(group, atTextScale(activityScene(QStringLiteral("menubar-held-light"), ColorScheme::light,
                                                  heldOnAShortScreen),
                                    percent));
}

void addMenuBarHelpScenes(SceneRegistry& registry)
{
    registry.add(SceneGroup::menuBarAndHelpPanels, activityScene(QStringLiteral("menubar-dark"), ColorScheme::dark));
    registry.add(SceneGroup::menuBarAndHelpPanels, activityScene(QStringLiteral("menubar-light"), ColorScheme::light));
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
                          std::nullopt});
}

}

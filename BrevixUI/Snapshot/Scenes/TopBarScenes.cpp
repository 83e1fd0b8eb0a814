// The top strip at the main window's width: empty, with pictures and an undoable edit, under the
// pointer, and with each popover open. A popover is its own window, which a proof does not
// draw: its scene lays a copy of it over the strip's proof, hanging from the same control.
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "BrevixUI/TopBar/StripButtons.h"
#include "BrevixUI/TopBar/StripPopovers.h"
#include "BrevixUI/TopBar/SearchField.h"
#include "BrevixUI/TopBar/TopBar.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>

namespace {

using Snapshotter::Scene;
using Snapshotter::SceneContext;
using Snapshotter::SceneGroup;
using TopBars::Control;

constexpr double stripWidth = 1281;

enum class Open { none, lock, help };

// The strip along the top of a "canvas" page, owning the model it shows.
class StripProof : public QWidget {
public:
    StripProof(const QList<BatchItem>& items, SceneContext& context, bool edited)
    {
        AppModelServices services;
        services.defaults = std::shared_ptr<DefaultsStore>(&context.store, [](DefaultsStore*) {});
        m_model = new AppModel(items, CompressionSettings(), {}, nullptr, {}, false, services);
        if (edited) {
            m_model->settingsEditing().setFormat(OutputFormat::webp);
            m_model->undoing().undoManager()->closeTurnGroup();
        }
        m_bar = new TopBar(*m_model, context.store, new SearchField(*m_model, context.store), this);
        m_model->setParent(this); // after the strip that reads it
        m_bar->setGeometry(0, 0, int(stripWidth), int(TopBars::height));
        m_bar->refreshNow();
    }

    TopBar* bar() const { return m_bar; }

    // A copy of the open popover, laid where the popup hangs.
    void layCopy(Open open, DefaultsStore& store)
    {
        StripButton* opener = m_bar->button(open == Open::lock ? Control::lock : Control::help);
        StripPopover* copy = open == Open::lock ? static_cast<StripPopover*>(new LockPopover(store, opener))
                                                : new FeaturesPopover(store, opener);
        copy->setParent(this, Qt::Widget);
        // The scene's scheme is set on the proof after it is built: the copy takes it from there.
        DesignEnvironment::setDesignKitTheme(copy, std::nullopt);
        DesignEnvironment::setColorScheme(copy, std::nullopt);
        copy->placeAt(opener->mapTo(this, QPoint(opener->width() / 2, opener->height())), rect());
        copy->show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("canvas")));
    }

private:
    AppModel* m_model;
    TopBar* m_bar;
};

Scene topBarStripScene(const QString& name, ColorScheme scheme, bool pictures, Open open = Open::none, bool hovered = false)
{
    Scene scene;
    scene.name = name;
    scene.scheme = scheme;
    const double height = open == Open::help ? 640 : open == Open::lock ? 200 : TopBars::height;
    scene.size = QSizeF(stripWidth, height);
    scene.build = [pictures, open, hovered, height](SceneContext& context) -> std::unique_ptr<QWidget> {
        const QList<BatchItem> items =
            pictures ? Snapshotter::processedSamples(Snapshotter::samples()) : QList<BatchItem>();
        auto proof = std::make_unique<StripProof>(items, context, pictures);
        proof->resize(int(stripWidth), int(height));
        TopBar* bar = proof->bar();
        if (hovered)
            for (Control control : {Control::undo, Control::clearAll, Control::help, Control::lock})
                if (StripButton* button = bar->button(control))
                    button->setHovering(true);
        if (open == Open::help)
            bar->setHelpShown(true);
        if (open == Open::lock)
            bar->setLockShown(true);
        if (open != Open::none)
            proof->layCopy(open, context.store);
        return proof;
    };
    return scene;
}

}

void Snapshotter::SceneGroups::addTopBarScenes(SceneRegistry& registry)
{
    const auto add = [&registry](Scene scene) { registry.add(SceneGroup::mainWindow, std::move(scene)); };
    for (const auto& [suffix, scheme] : {std::pair{QStringLiteral("light"), ColorScheme::light},
                                         std::pair{QStringLiteral("dark"), ColorScheme::dark}}) {
        add(topBarStripScene(QStringLiteral("topbar-empty-") + suffix, scheme, false));
        add(topBarStripScene(QStringLiteral("topbar-full-") + suffix, scheme, true));
        add(topBarStripScene(QStringLiteral("topbar-hovered-") + suffix, scheme, true, Open::none, true));
        add(topBarStripScene(QStringLiteral("topbar-lock-") + suffix, scheme, true, Open::lock));
        add(topBarStripScene(QStringLiteral("topbar-help-") + suffix, scheme, true, Open::help));
    }
}

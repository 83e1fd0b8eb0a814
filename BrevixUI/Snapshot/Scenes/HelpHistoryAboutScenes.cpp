// The written guide; What's New with every release of the feature catalogue; the About page (the
// fixed version line "Version 1.0 (1)", the drawn icon) and its acknowledgements sheet, in both
// schemes; the History window with the sample history, with one that grew in total and empty,
// its clear and remove doing nothing; the preset editor over the "Client delivery" preset; the features window's two
// catalogue tabs.
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/About/AboutView.h"
#include "BrevixUI/About/AcknowledgementsSheet.h"
#include "BrevixUI/HistoryWindow/HistoryWindow.h"
#include "BrevixUI/PresetEditor/PresetEditorWindow.h"
#include "BrevixUI/Features/Feature.h"
#include "BrevixUI/Features/FeaturesTab.h"
#include "BrevixUI/Features/WhatsNewTab.h"
#include "BrevixUI/Guide/GuideWindow.h"
#include "BrevixUI/Signals/WhatsNewPlan.h"
#include "BrevixUI/Signals/WhatsNewView.h"
#include "BrevixUI/Snapshot/ProofSamples.h"

#include "BrevixCore/Presets/Preset.h"
#include "BrevixCore/Settings/OutputRows.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Bundle/AppIdentity.h"

#include <QPainter>

namespace Snapshotter::SceneGroups {

namespace {

// The built-in "Client delivery" preset's settings, changed by `change`.
CompressionSettings clientSettings(const std::function<void(CompressionSettings&)>& change = nullptr)
{
    const std::optional<Preset> client = Preset::withID(QStringLiteral("client"));
    CompressionSettings settings = client ? client->settings() : CompressionSettings();
    if (change)
        change(settings);
    return settings;
}

void addPresetEditorScene(SceneRegistry& registry, const QString& name, ColorScheme scheme, double height,
                          const CompressionSettings& settings, bool showsAdvanced)
{
    registry.add(SceneGroup::helpHistoryAbout,
                 {name, scheme,
                  [settings, showsAdvanced](SceneContext& context) {
                      // No panels: a proof exports and imports nothing.
                      return std::make_unique<PresetEditorWindow>(QStringLiteral("Client delivery"), settings,
                                                                  showsAdvanced, nullptr, nullptr, nullptr, context.store);
                  },
                  QSizeF(PresetEditorWindow::contentWidth, height)});
}

void addPresetEditorScenes(SceneRegistry& registry)
{
    const double height = PresetEditorWindow::minimumContentHeight;
    addPresetEditorScene(registry, QStringLiteral("preset-dark"), ColorScheme::dark, height, clientSettings(), false);
    addPresetEditorScene(registry, QStringLiteral("preset-light"), ColorScheme::light, height, clientSettings(), false);
    addPresetEditorScene(registry, QStringLiteral("preset-replace-dark"), ColorScheme::dark, height,
                         clientSettings([](CompressionSettings& s) {
                             s.naming.style = NamingRule::Style::findReplace;
                             s.naming.find = QStringLiteral("IMG_");
                             s.naming.replacement = QStringLiteral("shoot-");
                         }),
                         false);
    addPresetEditorScene(registry, QStringLiteral("preset-outputs-dark"), ColorScheme::dark, 1100,
                         clientSettings([](CompressionSettings& s) { s.outputs = OutputRows::starters(); }), false);
    addPresetEditorScene(registry, QStringLiteral("preset-full-dark"), ColorScheme::dark, 1500, clientSettings(), true);
}

// A tab as the features window's page holds it: on "panel", 20 in from the sides and 8 down.
class TabPage : public QWidget {
public:
    explicit TabPage(QWidget* tab)
    {
        tab->setParent(this);
        tab->move(20, 8);
        m_tab = tab;
    }

    // The page's width, and the tab's whole height with 8 above and 24 below.
    QSize sizeHint() const override { return QSize(720, m_tab->sizeHint().height() + 32); }

protected:
    void resizeEvent(QResizeEvent*) override { m_tab->resize(width() - 40, height() - 8); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()("panel"));
    }

private:
    QWidget* m_tab;
};

// The catalogue's first entries as a release after the first: the cards of a later version.
QList<Feature> laterRelease()
{
    QList<Feature> catalogue = Feature::all();
    for (qsizetype i = 0; i < catalogue.size(); ++i)
        catalogue[i].since = QStringLiteral("1.0");
    for (const char* id : {"find", "zoom", "originals-safe"})
        for (Feature& feature : catalogue)
            if (feature.id == QLatin1String(id))
                feature.since = QStringLiteral("1.1");
    return catalogue;
}

void addTabScenes(SceneRegistry& registry, const char* suffix, ColorScheme scheme)
{
    registry.add(SceneGroup::helpHistoryAbout,
                 {QStringLiteral("tab-whatsnew-first-") + suffix, scheme,
                  [](SceneContext& context) {
                      return std::make_unique<TabPage>(
                          new WhatsNewTab(context.store, AppIdentity::version(), Feature::all()));
                  },
                  QSizeF(720, 260)});
    registry.add(SceneGroup::helpHistoryAbout,
                 {QStringLiteral("tab-whatsnew-later-") + suffix, scheme,
                  [](SceneContext& context) {
                      return std::make_unique<TabPage>(new WhatsNewTab(context.store, QStringLiteral("1.1"), laterRelease()));
                  },
                  QSizeF(720, 620)});
    // Every group with two rows open, and a search that leaves the crop's three rows.
    registry.add(SceneGroup::helpHistoryAbout,
                 {QStringLiteral("tab-features-") + suffix, scheme,
                  [](SceneContext& context) {
                      auto* tab = new FeaturesTab(context.store);
                      tab->setFeatures(Feature::all());
                      tab->toggle(QStringLiteral("find"));
                      tab->toggle(QStringLiteral("history"));
                      return std::make_unique<TabPage>(tab);
                  },
                  std::nullopt});
    registry.add(SceneGroup::helpHistoryAbout,
                 {QStringLiteral("tab-features-search-") + suffix, scheme,
                  [](SceneContext& context) {
                      auto* tab = new FeaturesTab(context.store);
                      QList<Feature> kept;
                      for (const Feature& feature : Feature::all())
                          if (feature.matches(QStringLiteral("toolbar")))
                              kept << feature;
                      tab->setFeatures(kept);
                      tab->toggle(QStringLiteral("straighten"));
                      return std::make_unique<TabPage>(tab);
                  },
                  QSizeF(720, 520)});
}

}

void addHelpHistoryAboutScenes(SceneRegistry& registry)
{
    // The whole guide from its top, cut below 7300 as the window's frame would be.
    for (const auto& [suffix, scheme] : {std::pair{"dark", ColorScheme::dark}, std::pair{"light", ColorScheme::light}})
        registry.add(SceneGroup::helpHistoryAbout,
                     {QStringLiteral("guide-") + suffix, scheme,
                      [](SceneContext& context) { return std::make_unique<GuideWindow>(context.store); },
                      QSizeF(GuideWindow::windowWidth, 7300)});
    for (const auto& [suffix, scheme] : {std::pair{"dark", ColorScheme::dark}, std::pair{"light", ColorScheme::light}})
        registry.add(SceneGroup::helpHistoryAbout,
                     {QStringLiteral("whatsnew-") + suffix, scheme,
                      [](SceneContext& context) {
                          return std::make_unique<WhatsNewView>(context.store, Feature::releases());
                      },
                      QSizeF(WhatsNewPlan::width, 620)});
    // A history that grew in total: nine photographs saved as lossless PNG, newest, over a save
    // that shrank less than they grew.
    QList<SessionHistory::Entry> grown = Snapshotter::historySamples().mid(1, 1);
    grown.prepend(SessionHistory::Entry{QUuid::createUuid(), QDateTime::fromSecsSinceEpoch(1'775'000'000, Qt::UTC), 9,
                                        3'000'000, 19'000'000, QStringLiteral("Lossless")});
    for (const auto& [name, entries] : {std::pair{"history-dark", Snapshotter::historySamples()},
                                        std::pair{"history-empty-dark", QList<SessionHistory::Entry>()},
                                        std::pair{"history-grew-dark", grown}}) {
        registry.add(SceneGroup::helpHistoryAbout,
                     {QString::fromLatin1(name), ColorScheme::dark,
                      [entries](SceneContext& context) {
                          return std::make_unique<HistoryWindow>(entries, [] {}, [](const QUuid&) {}, context.store);
                      },
                      QSizeF(HistoryWindow::width, HistoryWindow::minimumHeight)});
    }
    // The About page in both schemes, then its acknowledgements sheet in both.
    for (const auto& [suffix, scheme] : {std::pair{"dark", ColorScheme::dark}, std::pair{"light", ColorScheme::light}})
        registry.add(SceneGroup::helpHistoryAbout,
                     {QStringLiteral("about-") + suffix, scheme,
                      [](SceneContext& context) {
                          return std::make_unique<AboutView>(context.store, QStringLiteral("Version 1.0 (1)"), std::nullopt,
                                                             Acknowledgements::ofThisBuild());
                      },
                      QSizeF(AboutView::pageWidth, AboutView::minimumPageHeight)});
    for (const auto& [suffix, scheme] : {std::pair{"dark", ColorScheme::dark}, std::pair{"light", ColorScheme::light}})
        registry.add(SceneGroup::helpHistoryAbout,
                     {QStringLiteral("about-sheet-") + suffix, scheme,
                      [](SceneContext& context) {
                          return std::make_unique<AcknowledgementsPage>(Acknowledgements::ofThisBuild(), context.store);
                      },
                      QSizeF(AcknowledgementsPage::width, AcknowledgementsPage::height)});
    addPresetEditorScenes(registry);
    // The features window's two catalogue tabs, as its page holds them.
    for (const auto& [suffix, scheme] : {std::pair{"dark", ColorScheme::dark}, std::pair{"light", ColorScheme::light}})
        addTabScenes(registry, suffix, scheme);
}

}

// The About page (the fixed version line "Version 1.0 (1)", the drawn icon) and its
// acknowledgements sheet, in both schemes; the History window with the sample history and empty,
// its clear and remove doing nothing; the preset editor over the "Client delivery" preset.
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/About/AboutView.h"
#include "BrevixUI/About/AcknowledgementsSheet.h"
#include "BrevixUI/HistoryWindow/HistoryWindow.h"
#include "BrevixUI/PresetEditor/PresetEditorWindow.h"
#include "BrevixUI/Snapshot/ProofSamples.h"

#include "BrevixCore/Presets/Preset.h"
#include "BrevixCore/Settings/OutputRows.h"

namespace Snapshotter::SceneGroups {

namespace {

// The built-in "Client delivery" preset's settings, changed by `change`.
CompressionSettings clientSettings(const std::function<void(CompressionSettings&)>& change = nullptr)
{
    CompressionSettings settings;
    if (const std::optional<Preset> client = Preset::withID(QStringLiteral("client")))
        client->apply(settings);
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

}

void addHelpHistoryAboutScenes(SceneRegistry& registry)
{
    for (const auto& [suffix, scheme] : {std::pair{"dark", ColorScheme::dark}, std::pair{"light", ColorScheme::light}}) {
        registry.add(SceneGroup::helpHistoryAbout,
                     {QStringLiteral("about-") + suffix, scheme,
                      [](SceneContext& context) {
                          return std::make_unique<AboutView>(context.store, QStringLiteral("Version 1.0 (1)"), std::nullopt,
                                                             Acknowledgements::ofThisBuild());
                      },
                      QSizeF(AboutView::pageWidth, AboutView::minimumPageHeight)});
        registry.add(SceneGroup::helpHistoryAbout,
                     {QStringLiteral("about-sheet-") + suffix, scheme,
                      [](SceneContext& context) {
                          return std::make_unique<AcknowledgementsPage>(Acknowledgements::ofThisBuild(), context.store);
                      },
                      QSizeF(AcknowledgementsPage::width, AcknowledgementsPage::height)});
    }
    for (const auto& [name, entries] : {std::pair{"history-dark", Snapshotter::historySamples()},
                                        std::pair{"history-empty-dark", QList<SessionHistory::Entry>()}}) {
        registry.add(SceneGroup::helpHistoryAbout,
                     {QString::fromLatin1(name), ColorScheme::dark,
                      [entries](SceneContext& context) {
                          return std::make_unique<HistoryWindow>(entries, [] {}, [](const QUuid&) {}, context.store);
                      },
                      QSizeF(HistoryWindow::width, HistoryWindow::minimumHeight)});
    }
    addPresetEditorScenes(registry);
}

}

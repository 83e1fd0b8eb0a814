// The About page (the fixed version line "Version 1.0 (1)", the drawn icon) and its
// acknowledgements sheet, in both schemes; the History window with the sample history and empty,
// its clear and remove doing nothing.
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/About/AboutView.h"
#include "BrevixUI/About/AcknowledgementsSheet.h"
#include "BrevixUI/HistoryWindow/HistoryWindow.h"
#include "BrevixUI/Snapshot/ProofSamples.h"

namespace Snapshotter::SceneGroups {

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
}

}

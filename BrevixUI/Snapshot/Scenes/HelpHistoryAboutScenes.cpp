// What's New with every release of the feature catalogue; the About page (the fixed version line "Version 1.0 (1)", the drawn icon) and its
// acknowledgements sheet, in both schemes.
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/About/AboutView.h"
#include "BrevixUI/About/AcknowledgementsSheet.h"
#include "BrevixUI/Features/Feature.h"
#include "BrevixUI/Signals/WhatsNewPlan.h"
#include "BrevixUI/Signals/WhatsNewView.h"

namespace Snapshotter::SceneGroups {

void addHelpHistoryAboutScenes(SceneRegistry& registry)
{
    for (const auto& [suffix, scheme] : {std::pair{"dark", ColorScheme::dark}, std::pair{"light", ColorScheme::light}})
        registry.add(SceneGroup::helpHistoryAbout,
                     {QStringLiteral("whatsnew-") + suffix, scheme,
                      [](SceneContext& context) {
                          return std::make_unique<WhatsNewView>(context.store, Feature::releases());
                      },
                      QSizeF(WhatsNewPlan::width, 620)});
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
}

}

// The features window on each of its tabs, dark then light, at its first size: no search, no open
// rows, no section, nothing under the pointer. The Guide tab shows the written guide from its top.
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/Features/FeaturesWindow.h"
#include "BrevixUI/Guide/GuideWindow.h"

namespace Snapshotter::SceneGroups {

void addFeatureWindowScenes(SceneRegistry& registry)
{
    for (FeaturesWindowTab tab : FeaturesWindowTabs::allCases())
        for (const auto& [suffix, scheme] : {std::pair{"dark", ColorScheme::dark}, std::pair{"light", ColorScheme::light}})
            registry.add(SceneGroup::featureWindow,
                         {QStringLiteral("features-") + FeaturesWindowTabs::rawValue(tab) + QLatin1Char('-') + suffix, scheme,
                          [tab](SceneContext& context) {
                              DefaultsStore& store = context.store;
                              return std::make_unique<FeaturesWindow>(
                                  store, tab, std::nullopt, FeaturesWindow::defaultWidth,
                                  FeaturesWindow::defaultMinHeight,
                                  [&store](const QString& anchor) { return GuideWindow::tabPage(store, anchor); });
                          },
                          QSizeF(FeaturesWindow::defaultWidth, FeaturesWindow::defaultMinHeight)});
}

}

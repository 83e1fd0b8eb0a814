// The tabs of the features window, in the order of its tab bar: the name each is stored and
// asked for by, the title and the symbol on its button. The menu commands name a tab with it, so
// it stands alone, without the window.
#pragma once

#include <QList>
#include <QString>

#include <optional>

enum class FeaturesWindowTab { whatsNew, features, guide };

namespace FeaturesWindowTabs {

inline const QList<FeaturesWindowTab>& allCases()
{
    static const QList<FeaturesWindowTab> tabs{FeaturesWindowTab::whatsNew, FeaturesWindowTab::features,
                                               FeaturesWindowTab::guide};
    return tabs;
}

inline QString rawValue(FeaturesWindowTab tab)
{
    switch (tab) {
    case FeaturesWindowTab::whatsNew: return QStringLiteral("whatsNew");
    case FeaturesWindowTab::features: return QStringLiteral("features");
    case FeaturesWindowTab::guide: return QStringLiteral("guide");
    }
    return {};
}

// Only the exact raw values name a tab.
inline std::optional<FeaturesWindowTab> fromRawValue(const QString& raw)
{
    for (FeaturesWindowTab tab : allCases())
        if (rawValue(tab) == raw)
            return tab;
    return std::nullopt;
}

inline QString title(FeaturesWindowTab tab)
{
    switch (tab) {
    case FeaturesWindowTab::whatsNew: return QStringLiteral("What\u2019s New");
    case FeaturesWindowTab::features: return QStringLiteral("Features");
    case FeaturesWindowTab::guide: return QStringLiteral("Guide");
    }
    return {};
}

inline QString symbol(FeaturesWindowTab tab)
{
    switch (tab) {
    case FeaturesWindowTab::whatsNew: return QStringLiteral("sparkles");
    case FeaturesWindowTab::features: return QStringLiteral("list.bullet");
    case FeaturesWindowTab::guide: return QStringLiteral("book");
    }
    return {};
}

}

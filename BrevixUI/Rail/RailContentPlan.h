// What the settings rail shows, top to bottom, worked out from a few plain facts about the model:
// the scope switch (while one picture can be edited on its own) and then either the batch's
// groups or the picture's, with the rules between them and the own-settings lines under the batch
// groups. Each element has a stable id, so the rail can keep its widgets while the list changes.
// Pure: no widgets, no model.
#pragma once

#include "BrevixCore/Settings/OutputFormat.h"
#include "BrevixUI/AppModel/MainWindowLayout.h"
#include "BrevixUI/AppModel/RailScope.h"

#include <QList>
#include <QString>

#include <optional>

struct RailContentFacts
{
    int pictureCount = 0;
    bool pictureScopeAvailable = false; // a picture is in view and the batch has no extra outputs
    RailScope scope = RailScope::batch;
    std::optional<QString> fileName;  // of the picture in view
    MainWindowLayout layout = MainWindowLayout::grid; // the override when there is one, else the stored one
    // The format the groups edit: the selected output's, else the batch's; in the picture groups the
    // format in effect for the picture.
    OutputFormat editedFormat = OutputFormat::jpeg;
    std::optional<QString> formatCount; // the own-settings line under Format, when there is one
    std::optional<QString> sizeCount;   // ... under Size
    // Picture scope: the picture and the settings in effect for it were found.
    bool pictureFound = false;
    // The picture has own settings or owns its shape.
    bool pictureHasOwnSettings = false;
};

enum class RailElementKind { scopeSwitch, rule, group, ownCount, useBatchSettings };

// Which help a group heading carries.
enum class RailGroupHelp { none, watermark, outputs };

struct RailElement
{
    QString id;
    RailElementKind kind = RailElementKind::rule;
    QString title;                // groups
    QString tag;                  // groups: the heading's probe tag
    std::optional<QString> tagOverride;
    RailGroupHelp help = RailGroupHelp::none;
    QString line;                 // own-count lines
    int paddingAbove = 0;

    bool operator==(const RailElement&) const = default;
};

namespace RailContentPlan {

inline constexpr int sidePadding = 20;
inline constexpr int topPadding = 16;
inline constexpr int bottomPadding = 12;
inline constexpr int useBatchPaddingAbove = 16;

// The picture groups show while the scope is picture and a picture can be edited on its own.
bool showsPictureGroups(const RailContentFacts& facts);
QList<RailElement> elements(const RailContentFacts& facts);

}

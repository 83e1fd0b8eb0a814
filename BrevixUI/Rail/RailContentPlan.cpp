/*
 * Builds the rail's elements as one list, where the order of the append calls is the order from
 * top to bottom. elements() starts the list and hands it to exactly one of the two group builders,
 * which add to it through the small helpers. Nothing is kept between calls, so each list depends
 * on the facts passed in.
 */
#include "BrevixUI/Rail/RailContentPlan.h"

#include "BrevixUI/RailControls/RailGroup.h"

namespace {

RailElement group(const QString& id, const QString& title, RailGroupHelp help = RailGroupHelp::none,
                  std::optional<QString> tagOverride = std::nullopt)
{
    RailElement element;
    element.id = id;
    element.kind = RailElementKind::group;
    element.title = title;
    element.tag = RailGroup::probeTag(title, tagOverride);
    // Moved only after probeTag has read it; the other way round, the tag would be worked out from
    // a moved-from string.
    element.tagOverride = std::move(tagOverride);
    element.help = help;
    return element;
}

// PNG has no quality to set, only effort, but the heading keeps the quality tag.
RailElement qualityGroup(const QString& id, const RailContentFacts& facts)
{
    // Only the title follows the format. The id stays the same, so going to PNG changes an element
    // in place instead of swapping it for another.
    const QString title = facts.editedFormat == OutputFormat::png ? QStringLiteral("Effort") : QStringLiteral("Quality");
    return group(id, title, RailGroupHelp::none, QStringLiteral("rail.group.quality"));
}

// The id comes from the group above, even when a count line sits between them: "size" gives
// "rule.size". It is unique as long as the group ids are.
RailElement rule(const QString& after)
{
    RailElement element;
    element.id = QStringLiteral("rule.") + after;
    element.kind = RailElementKind::rule;
    return element;
}

// Adds nothing when there is no line, but a line that is present and empty still gets an element.
void addCount(QList<RailElement>& list, const QString& id, const std::optional<QString>& line)
{
    if (!line)
        return;
    RailElement element;
    element.id = id;
    element.kind = RailElementKind::ownCount;
    element.line = *line;
    list.append(element);
}

// Every group but the last is followed by its rule. In the grid without count lines that makes 8
// groups and 7 rules, 15 elements; outside the grid the file name pair drops out, leaving 13.
void addBatchGroups(QList<RailElement>& list, const RailContentFacts& facts)
{
    list.append(group(QStringLiteral("preset"), QStringLiteral("Preset")));
    list.append(rule(QStringLiteral("preset")));
    list.append(group(QStringLiteral("format"), QStringLiteral("Format")));
    addCount(list, QStringLiteral("count.format"), facts.formatCount);
    list.append(rule(QStringLiteral("format")));
    list.append(qualityGroup(QStringLiteral("quality"), facts));
    list.append(rule(QStringLiteral("quality")));
    list.append(group(QStringLiteral("size"), QStringLiteral("Size")));
    addCount(list, QStringLiteral("count.size"), facts.sizeCount);
    list.append(rule(QStringLiteral("size")));
    // Names only matter where the grid shows them; the list edits names in its rows.
    if (facts.layout == MainWindowLayout::grid) {
        list.append(group(QStringLiteral("filename"), QStringLiteral("File name")));
        list.append(rule(QStringLiteral("filename")));
    }
    list.append(group(QStringLiteral("watermark"), QStringLiteral("Watermark"), RailGroupHelp::watermark));
    list.append(rule(QStringLiteral("watermark")));
    list.append(group(QStringLiteral("outputs"), QStringLiteral("Outputs"), RailGroupHelp::outputs));
    list.append(rule(QStringLiteral("outputs")));
    list.append(group(QStringLiteral("compression"), QStringLiteral("Compression")));
}

// The "picture." prefix keeps these ids apart from the batch groups', so "size" and "picture.size"
// are never taken for the same element.
void addPictureGroups(QList<RailElement>& list, const RailContentFacts& facts)
{
    // There is no fallback to the batch groups here: the rail then holds just the scope switch and
    // its rule.
    if (!facts.pictureFound)
        return;
    list.append(group(QStringLiteral("picture.format"), QStringLiteral("Format")));
    list.append(rule(QStringLiteral("picture.format")));
    list.append(qualityGroup(QStringLiteral("picture.quality"), facts));
    list.append(rule(QStringLiteral("picture.quality")));
    list.append(group(QStringLiteral("picture.size"), QStringLiteral("Size")));
    list.append(rule(QStringLiteral("picture.size")));
    list.append(group(QStringLiteral("picture.watermark"), QStringLiteral("Watermark"), RailGroupHelp::watermark));
    if (facts.pictureHasOwnSettings) {
        RailElement useBatch;
        useBatch.id = QStringLiteral("usebatch");
        useBatch.kind = RailElementKind::useBatchSettings;
        // Padding sets this button off from the Watermark group, as no rule comes between them.
        useBatch.paddingAbove = RailContentPlan::useBatchPaddingAbove;
        list.append(useBatch);
    }
}

}

namespace RailContentPlan {

// Scope alone is not enough: it may still say picture when no picture can be edited on its own,
// and then the batch groups show.
bool showsPictureGroups(const RailContentFacts& facts)
{
    return facts.pictureScopeAvailable && facts.scope == RailScope::picture;
}

QList<RailElement> elements(const RailContentFacts& facts)
{
    QList<RailElement> list;
    // Tests availability and not the scope, so the switch stays in place in both scopes.
    if (facts.pictureScopeAvailable) {
        RailElement scopeSwitch;
        scopeSwitch.id = QStringLiteral("scope");
        scopeSwitch.kind = RailElementKind::scopeSwitch;
        list.append(scopeSwitch);
        list.append(rule(QStringLiteral("scope")));
    }
    if (showsPictureGroups(facts))
        addPictureGroups(list, facts);
    else
        addBatchGroups(list, facts);
    return list;
}

}

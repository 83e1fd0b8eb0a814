// Which elements the rail shows, in which order, for the batch and for one picture.
#include "BrevixUI/Rail/RailContentPlan.h"

#include <gtest/gtest.h>

namespace {

// Reduces the plan to its ids, so order and presence can be compared as one list and a failure
// prints readable names.
QStringList ids(const QList<RailElement>& elements)
{
    QStringList list;
    for (const RailElement& element : elements)
        list.append(element.id);
    return list;
}

// The result points into the list that was passed in, so that list must stay alive and unchanged
// while the pointer is used. Passing a temporary would leave it dangling. Null means no element
// has the id.
const RailElement* find(const QList<RailElement>& elements, const QString& id)
{
    for (const RailElement& element : elements) {
        if (element.id == id)
            return &element;
    }
    return nullptr;
}

// A picture that is found and may be edited on its own, with the scope left to the caller. Whether
// it has settings of its own keeps its default, which gives no "usebatch" element.
RailContentFacts pictureInView(RailScope scope)
{
    RailContentFacts facts;
    facts.pictureCount = 12;
    facts.pictureScopeAvailable = true;
    facts.scope = scope;
    facts.fileName = QStringLiteral("a.jpg");
    facts.pictureFound = true;
    return facts;
}

}

// Default facts describe the plain batch: no scope switch, no count lines and the File name group
// included.
TEST(RailContentPlan, BatchGroupsInOrderWithTheirTagsAndHelp)
{
    const QList<RailElement> elements = RailContentPlan::elements({});
    // Eight groups with seven rules between them make 15 elements. Each rule is named after the
    // group above it, and none follows the last group.
    EXPECT_EQ(ids(elements), QStringList({"preset", "rule.preset", "format", "rule.format", "quality", "rule.quality",
                                          "size", "rule.size", "filename", "rule.filename", "watermark",
                                          "rule.watermark", "outputs", "rule.outputs", "compression"}));
    QStringList tags;
    for (const RailElement& element : elements) {
        // Rules are passed over here, since the tags under test belong to the groups.
        if (element.kind == RailElementKind::group)
            tags.append(element.tag);
    }
    EXPECT_EQ(tags, QStringList({"rail.group.preset", "rail.group.format", "rail.group.quality", "rail.group.size",
                                 "rail.group.filename", "rail.group.watermark", "rail.group.outputs",
                                 "rail.group.compression"}));
    EXPECT_EQ(find(elements, "watermark")->help, RailGroupHelp::watermark);
    EXPECT_EQ(find(elements, "outputs")->help, RailGroupHelp::outputs);
    EXPECT_EQ(find(elements, "format")->help, RailGroupHelp::none);
}

// The group and its rule have to go together; a rule left behind would put two rules in a row
// between Size and Watermark.
TEST(RailContentPlan, TheListLayoutLeavesOutFileNameAndItsRule)
{
    RailContentFacts facts;
    facts.layout = MainWindowLayout::list;
    const QStringList shown = ids(RailContentPlan::elements(facts));
    EXPECT_FALSE(shown.contains("filename"));
    EXPECT_FALSE(shown.contains("rule.filename"));
    // The Watermark group follows the rule under Size.
    EXPECT_EQ(shown.at(shown.indexOf("rule.size") + 1), "watermark");
}

// Runs three formats in both scopes, six cases in all. The title changes with the format while the
// tag stays put, so code that finds the group by its tag is not affected by the wording.
TEST(RailContentPlan, QualityIsTitledEffortForPngAndKeepsItsTag)
{
    const std::pair<OutputFormat, const char*> cases[] = {
        {OutputFormat::png, "Effort"}, {OutputFormat::jpeg, "Quality"}, {OutputFormat::webp, "Quality"}};
    for (const auto& [format, title] : cases) {
        for (RailScope scope : {RailScope::batch, RailScope::picture}) {
            RailContentFacts facts = pictureInView(scope);
            facts.editedFormat = format;
            const QList<RailElement> elements = RailContentPlan::elements(facts);
            // The same group has a different id in each scope: the picture's groups carry the
            // prefix "picture.", although both use the tag "rail.group.quality".
            const RailElement* quality =
                find(elements, scope == RailScope::batch ? QStringLiteral("quality") : QStringLiteral("picture.quality"));
            ASSERT_NE(quality, nullptr);
            EXPECT_EQ(quality->title, title);
            EXPECT_EQ(quality->tag, "rail.group.quality");
        }
    }
}

// The plan adds a count line when the facts hold a text for it and passes that text on unchanged;
// the counting and wording happen before this point.
TEST(RailContentPlan, CountLinesFollowTheirGroups)
{
    RailContentFacts facts;
    facts.formatCount = QStringLiteral("· 1 picture has its own format");
    facts.sizeCount = QStringLiteral("· 2 pictures have their own size");
    const QList<RailElement> elements = RailContentPlan::elements(facts);
    const QStringList shown = ids(elements);
    // Directly after the group and so above its rule, which keeps the line visibly part of that
    // group.
    EXPECT_EQ(shown.indexOf("count.format"), shown.indexOf("format") + 1);
    EXPECT_EQ(shown.indexOf("count.size"), shown.indexOf("size") + 1);
    EXPECT_EQ(find(elements, "count.format")->line, *facts.formatCount);
}

// Covers three states: the switch above the batch groups, the switch above the picture's groups,
// and no switch while the picture scope is unavailable.
TEST(RailContentPlan, TheSwitchLeadsWhileAPictureCanBeEditedOnItsOwn)
{
    // The first three elements are enough here, as the order of the batch groups is checked in
    // full above.
    const QStringList batch = ids(RailContentPlan::elements(pictureInView(RailScope::batch)));
    EXPECT_EQ(batch.mid(0, 3), QStringList({"scope", "rule.scope", "preset"}));

    RailContentFacts picture = pictureInView(RailScope::picture);
    EXPECT_EQ(ids(RailContentPlan::elements(picture)),
              QStringList({"scope", "rule.scope", "picture.format", "rule.picture.format", "picture.quality",
                           "rule.picture.quality", "picture.size", "rule.picture.size", "picture.watermark"}));

    // Extra outputs (or no picture in view): no switch, the batch groups, whatever the scope.
    picture.pictureScopeAvailable = false;
    // The scope in the facts is still the picture's, yet the batch groups come back: availability
    // is decided before scope.
    const QStringList held = ids(RailContentPlan::elements(picture));
    EXPECT_EQ(held.first(), "preset");
    EXPECT_FALSE(held.contains("scope"));
}

// The button appears because of one flag in the facts; the plan does not work out for itself what
// the picture owns.
TEST(RailContentPlan, PictureGroupsEndWithUseBatchSettingsOnlyWhenThePictureOwnsSomething)
{
    RailContentFacts facts = pictureInView(RailScope::picture);
    EXPECT_FALSE(ids(RailContentPlan::elements(facts)).contains("usebatch"));
    facts.pictureHasOwnSettings = true;
    const QList<RailElement> elements = RailContentPlan::elements(facts);
    EXPECT_EQ(elements.last().id, "usebatch");
    // The space above belongs to the element itself, so it comes and goes with the button.
    EXPECT_EQ(elements.last().paddingAbove, 16);

    // The picture or its settings vanished while drawing: the switch and nothing under it.
    facts.pictureFound = false;
    // The flag for own settings is still set at this point, so a missing picture must outrank it
    // and remove the button too.
    EXPECT_EQ(ids(RailContentPlan::elements(facts)), QStringList({"scope", "rule.scope"}));
}

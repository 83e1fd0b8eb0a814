/*
 * Tests the output rows held in CompressionSettings and the deliveries built from them.
 * OutputRows::selected() lays one row over the batch for editing, and update() writes the edit
 * back, with row fields going to the row and shared fields to the batch. Delivery::all() then
 * turns each ticked row into a delivery with an id, a file ending, perhaps a folder, and settings
 * whose own row list is empty. Naming::displayName() combines a delivery with the naming rule to
 * give the name on show. The tests share no state, and their rows come from outputRow() or
 * OutputRows::starters().
 */
#include "BrevixCore/Json/JsonReader.h"
#include "BrevixCore/Settings/Delivery.h"
#include "BrevixCore/Settings/OutputRows.h"

#include <gtest/gtest.h>

namespace {

// The name is set equal to the id, and fields not given here keep their OutputSpec defaults.
// fromUtf8 reads a C string up to its first NUL, so a suffix with a NUL inside has to be assigned
// to the row afterwards.
OutputSpec outputRow(const char* id, const char* suffix = "", bool isOn = true)
{
    OutputSpec r;
    r.id = QString::fromUtf8(id);
    r.name = r.id;
    r.suffix = QString::fromUtf8(suffix);
    r.isOn = isOn;
    return r;
}

// Reduces rows to their ids, so a check on order fails with a short list and is not affected by
// other fields.
QStringList ids(const QList<OutputSpec>& rows)
{
    QStringList list;
    for (const OutputSpec& r : rows)
        list.append(r.id);
    return list;
}

TEST(OutputRows, StartersAndTheirLabels)
{
    const QList<OutputSpec> starters = OutputRows::starters();
    // A wrong count has to stop the test here, because the loop below indexes expected[] by the
    // starter's position.
    ASSERT_EQ(starters.size(), 3);
    struct Expected
    {
        const char* id;
        const char* name;
        const char* suffix;
        bool isOn;
        const char* label;
    };
    const Expected expected[] = {
        {"full", "Full size", "-full", true, "JPEG 90 · original size"},
        {"web", "Web", "-web", true, "JPEG 75 · 2048 px"},
        {"thumb", "Thumbnail", "-thumb", false, "WebP 70 · 400 px"},
    };
    for (qsizetype i = 0; i < starters.size(); ++i) {
        const OutputSpec& r = starters[i];
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(r.id, QString::fromUtf8(expected[i].id));
        EXPECT_EQ(r.name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(r.suffix, QString::fromUtf8(expected[i].suffix));
        EXPECT_EQ(r.isOn, expected[i].isOn);
        EXPECT_EQ(OutputRows::formatLabel(r), QString::fromUtf8(expected[i].label));
        EXPECT_EQ(r.targetBytes, 0);
        EXPECT_TRUE(r.keepAspectRatio);
        // The box is stored even while the row keeps its proportions. It has no effect on the
        // label then, which is why "full" reads "original size" and not 1920 × 1080.
        EXPECT_EQ(std::pair(r.resizeWidth, r.resizeHeight), std::pair(1920, 1080));
        EXPECT_FALSE(r.shapeChoice);
        // Their ids are safe and survive a trip through JSON unchanged.
        EXPECT_EQ(OutputSpec::fromJson(r.toJson()), r);
    }
}

// The size part of a label is chosen in order: the box if proportions are not kept and both sides
// are above 0, then the long edge limit if it is above 0, then "original size".
TEST(OutputRows, FormatLabel)
{
    struct Case
    {
        OutputFormat format;
        double quality;
        bool keepAspectRatio;
        int width;
        int height;
        int maxLongEdge;
        const char* label;
    };
    // Quality becomes a rounded percentage, so 0.125 gives 12.5 and shows 13, while 0.994 gives
    // 99.4 and shows 99. PNG shows no quality. The JXL case has a height of 0 and no limit, so it
    // falls through to the last choice.
    const Case cases[] = {
        {OutputFormat::png, 0.5, false, 1080, 1350, 0, "PNG · 1080 × 1350"},
        {OutputFormat::jpeg, 0.125, true, 1920, 1080, 0, "JPEG 13 · original size"}, // half away from zero
        {OutputFormat::avif, 1.0, true, 1920, 1080, 640, "AVIF 100 · 640 px"},
        {OutputFormat::heic, 0.0, false, 0, 1080, 800, "HEIC 0 · 800 px"}, // no box: the limit shows
        {OutputFormat::jxl, 0.994, false, 1080, 0, 0, "JXL 99 · original size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OutputSpec r;
        r.format = c.format;
        r.quality = c.quality;
        r.keepAspectRatio = c.keepAspectRatio;
        r.resizeWidth = c.width;
        r.resizeHeight = c.height;
        r.maxLongEdge = c.maxLongEdge;
        EXPECT_EQ(OutputRows::formatLabel(r), QString::fromUtf8(c.label));
    }
}

// The number starts at the row count plus one and goes up until its ending is free. Three starters
// give 4, and no starter ends in "-4".
TEST(OutputRows, NextRowNumbersFromTheRowCount)
{
    const OutputSpec afterStarters = OutputRows::next(OutputRows::starters());
    EXPECT_EQ(afterStarters.name, QStringLiteral("Output 4"));
    EXPECT_EQ(afterStarters.suffix, QStringLiteral("-4"));
    // A new row does not copy the row before it: the last starter is an unticked WebP at 70, yet
    // this one is a ticked JPEG at 0.6.
    EXPECT_TRUE(afterStarters.isOn);
    EXPECT_EQ(afterStarters.format, OutputFormat::jpeg);
    EXPECT_EQ(afterStarters.quality, 0.6);
    EXPECT_TRUE(OutputSpec::isSafeID(afterStarters.id));
    // Two calls with equal rows give different ids, so a caller has to keep the row it received
    // and not call again to get it back.
    EXPECT_NE(afterStarters.id, OutputRows::next(OutputRows::starters()).id);

    // Two rows give 3, and "-3" is free, so the higher endings already in use do not matter. In
    // the next check 3 and 4 are both taken and the search ends at 5. An empty list starts at 1.
    EXPECT_EQ(OutputRows::next({outputRow("a", "-4"), outputRow("b", "-5")}).suffix, QStringLiteral("-3"));
    EXPECT_EQ(OutputRows::next({outputRow("a", "-3"), outputRow("b", "-4")}).suffix, QStringLiteral("-5"));
    EXPECT_EQ(OutputRows::next({}).suffix, QStringLiteral("-1"));
}

TEST(OutputRows, NextRowAfterOneRowWithSuffixTwo)
{
    // One row ending in "-2": the count gives 2, which is taken, so the new row is number 3.
    const OutputSpec next = OutputRows::next({outputRow("a", "-2")});
    // The name follows the number finally chosen, not the first one tried, so name and ending
    // agree.
    EXPECT_EQ(next.name, QStringLiteral("Output 3"));
    EXPECT_EQ(next.suffix, QStringLiteral("-3"));
}

TEST(OutputRows, SettingsOfARow)
{
    CompressionSettings base;
    base.effort = EncoderEffort::thorough;
    Watermark mark;
    mark.text = QStringLiteral("© Me");
    base.watermark = mark;
    base.outputs = OutputRows::starters();
    base.saveInto = SaveLayout::folderEach;
    // Gives the base a shape choice that the row lacks, so the test can tell an overwritten choice
    // from one left behind.
    base.apply(SizeShape::square);

    OutputSpec r = outputRow("x");
    r.format = OutputFormat::webp;
    r.quality = 0.33;
    r.maxLongEdge = 500;
    r.targetBytes = 90'000;
    r.keepAspectRatio = true;
    r.resizeWidth = 10;
    r.resizeHeight = 20;
    const CompressionSettings s = OutputRows::settings(r, base);

    // The expected value is the base with the row's fields laid over it. Effort, watermark and
    // layout come through from the base, and the row list is emptied because the result describes
    // one output.
    CompressionSettings expected = base;
    expected.outputs.clear();
    expected.format = OutputFormat::webp;
    expected.quality = 0.33;
    expected.maxLongEdge = 500;
    expected.targetBytes = 90'000;
    expected.keepAspectRatio = true;
    expected.resizeWidth = 10;
    expected.resizeHeight = 20;
    expected.shapeChoice.reset(); // the row's shape, not the base's square
    EXPECT_EQ(s, expected);
}

TEST(OutputRows, NamingRuleWhileRowsExist)
{
    const NamingRule suffix{NamingRule::Style::suffix, QStringLiteral("-web"), QStringLiteral("a"), QStringLiteral("b")};
    const NamingRule asOriginal{NamingRule::Style::original, QStringLiteral("-web"), QStringLiteral("a"), QStringLiteral("b")};
    // Each row brings its own ending, so the suffix style gives way to the original name;
    // otherwise a file could get two endings. Only the style changes, and the three strings are
    // kept.
    EXPECT_EQ(OutputRows::forOutputs(suffix), asOriginal);
    for (NamingRule::Style style :
         {NamingRule::Style::original, NamingRule::Style::prefix, NamingRule::Style::findReplace}) {
        const NamingRule rule{style, QStringLiteral("web-"), QStringLiteral("x"), QStringLiteral("y")};
        EXPECT_EQ(OutputRows::forOutputs(rule), rule);
    }
}

// find() tries the id first, ticked or not, then the first ticked row, then the first row. It
// gives nothing only when there are no rows, and selected() then returns the settings unchanged.
TEST(OutputRows, FindAndSelected)
{
    CompressionSettings s;
    EXPECT_FALSE(OutputRows::find(QStringLiteral("web"), s));
    EXPECT_EQ(OutputRows::selected(QStringLiteral("web"), s), s);

    s.outputs = {outputRow("a", "", false), outputRow("b"), outputRow("c")};
    EXPECT_EQ(OutputRows::find(QStringLiteral("c"), s)->id, QStringLiteral("c"));
    EXPECT_EQ(OutputRows::find(QStringLiteral("gone"), s)->id, QStringLiteral("b")); // first ticked
    EXPECT_EQ(OutputRows::find(std::nullopt, s)->id, QStringLiteral("b"));
    EXPECT_EQ(OutputRows::find(QStringLiteral("a"), s)->id, QStringLiteral("a")); // an unticked row by id
    // With every row unticked, the search for a ticked row fails too, which leaves "a" as the last
    // resort.
    for (OutputSpec& r : s.outputs)
        r.isOn = false;
    EXPECT_EQ(OutputRows::find(QStringLiteral("gone"), s)->id, QStringLiteral("a")); // first row

    s.outputs[2].format = OutputFormat::avif;
    EXPECT_EQ(OutputRows::selected(QStringLiteral("c"), s), OutputRows::settings(s.outputs[2], s));
    EXPECT_TRUE(OutputRows::selected(QStringLiteral("c"), s).outputs.isEmpty());
}

TEST(OutputRows, UpdateLandsRowFieldsInTheRowAndTheRestInTheBatch)
{
    CompressionSettings batch;
    batch.outputs = OutputRows::starters();
    batch.saveInto = SaveLayout::folderEach;

    CompressionSettings edited = OutputRows::selected(QStringLiteral("web"), batch);
    edited.format = OutputFormat::avif;
    edited.quality = 0.5;
    edited.targetBytes = 123;
    // Besides the choice itself, this turns proportions off, sets the box to 1080 × 1350 and takes
    // the limit from the starter's 2048 to 0. The checks on the row below cover all of these.
    edited.apply(SizeShape::fourFive);
    edited.effort = EncoderEffort::fast;
    edited.setStripMetadata(true);
    edited.saveInto = SaveLayout::oneFolder; // a rail edit of the layout does not come through here

    // The update goes into a copy, so batch stays as the reference for what must not change.
    CompressionSettings after = batch;
    OutputRows::update(edited, QStringLiteral("web"), after);

    const OutputSpec& web = after.outputs[1];
    // Id, name, ending and tick belong to the row alone. The edited settings do not carry them, so
    // update() has to leave them as they were.
    EXPECT_EQ(web.id, QStringLiteral("web"));
    EXPECT_EQ(web.name, QStringLiteral("Web"));
    EXPECT_EQ(web.suffix, QStringLiteral("-web"));
    EXPECT_TRUE(web.isOn);
    EXPECT_EQ(web.format, OutputFormat::avif);
    EXPECT_EQ(web.quality, 0.5);
    EXPECT_EQ(web.targetBytes, 123);
    EXPECT_FALSE(web.keepAspectRatio);
    EXPECT_EQ(std::pair(web.resizeWidth, web.resizeHeight), std::pair(1080, 1350));
    EXPECT_EQ(web.maxLongEdge, 0);
    EXPECT_EQ(web.shapeChoice, SizeShape::fourFive);
    EXPECT_EQ(after.outputs[0], batch.outputs[0]);
    EXPECT_EQ(after.outputs[2], batch.outputs[2]);

    // Shared fields land in the batch; the batch's own row fields and layout stay.
    EXPECT_EQ(after.effort, EncoderEffort::fast);
    EXPECT_TRUE(after.stripMetadata());
    // Stripping is stored as a policy with all three flags off, and the whole policy is a shared
    // field.
    EXPECT_EQ(after.metadata, (MetadataPolicy{false, false, false}));
    EXPECT_EQ(after.format, batch.format);
    EXPECT_EQ(after.quality, batch.quality);
    EXPECT_EQ(after.targetBytes, batch.targetBytes);
    EXPECT_EQ(after.keepAspectRatio, batch.keepAspectRatio);
    EXPECT_EQ(after.shapeChoice, batch.shapeChoice);
    EXPECT_EQ(after.saveInto, SaveLayout::folderEach);

    // Showing the row again gives back what was edited.
    CompressionSettings shown = OutputRows::selected(QStringLiteral("web"), after);
    // The layout is the one edit that update() drops while rows exist, so it is put back before
    // the comparison. Everything else must survive the round trip.
    edited.saveInto = SaveLayout::folderEach;
    EXPECT_EQ(shown, edited);
}

// With no rows there is nothing to split, so even the layout is taken from the edit, unlike in the
// test above.
TEST(OutputRows, UpdateWithoutRowsTakesTheEditWhole)
{
    CompressionSettings batch;
    CompressionSettings edited;
    edited.format = OutputFormat::png;
    edited.saveInto = SaveLayout::folderEach;
    edited.apply(SizeShape::threeTwo);
    OutputRows::update(edited, QStringLiteral("web"), batch);
    EXPECT_EQ(batch, edited);
}

// When the selected row goes, the selection passes to the row that takes its place, or to the new
// last row if there is none. A selection that is not the removed row is returned untouched, even
// if it matches no row.
TEST(OutputRows, Remove)
{
    const QList<OutputSpec> three{outputRow("a"), outputRow("b"), outputRow("c")};
    struct Case
    {
        const char* what;
        QList<OutputSpec> rows;
        const char* id;
        std::optional<QString> selected;
        QStringList expectedRows;
        std::optional<QString> expectedSelected;
    };
    // Removing "b" at index 1 leaves "c" at index 1, so "c" is selected. Removing "c" at index 2
    // leaves only indexes 0 and 1, so the selection steps back to "b". The last remaining row
    // cannot be removed.
    const Case cases[] = {
        {"the only row stays", {outputRow("a")}, "a", QStringLiteral("a"), {"a"}, QStringLiteral("a")},
        {"unknown id", three, "z", QStringLiteral("b"), {"a", "b", "c"}, QStringLiteral("b")},
        {"selected middle", three, "b", QStringLiteral("b"), {"a", "c"}, QStringLiteral("c")},
        {"selected last", three, "c", QStringLiteral("c"), {"a", "b"}, QStringLiteral("b")},
        {"selected first", three, "a", QStringLiteral("a"), {"b", "c"}, QStringLiteral("b")},
        {"other selection stays", three, "a", QStringLiteral("c"), {"b", "c"}, QStringLiteral("c")},
        {"no selection stays none", three, "a", std::nullopt, {"b", "c"}, std::nullopt},
        {"stale selection stays", three, "a", QStringLiteral("gone"), {"b", "c"}, QStringLiteral("gone")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [rows, selected] = OutputRows::remove(QString::fromUtf8(c.id), c.rows, c.selected);
        EXPECT_EQ(ids(rows), c.expectedRows);
        EXPECT_EQ(selected, c.expectedSelected);
    }
}

TEST(OutputRows, Move)
{
    const QList<OutputSpec> abc{outputRow("a"), outputRow("b"), outputRow("c")};
    // The second number is the row's index after the move: 0 → 2 takes "a" out and puts it at the
    // end, giving b, c, a. An index below 0 or equal to the row count leaves the order as it was.
    const std::tuple<qsizetype, qsizetype, QStringList> cases[] = {
        {0, 2, {"b", "c", "a"}}, {2, 0, {"c", "a", "b"}}, {1, 1, {"a", "b", "c"}}, {0, 1, {"b", "a", "c"}},
        {3, 0, {"a", "b", "c"}}, {0, 3, {"a", "b", "c"}}, {-1, 0, {"a", "b", "c"}},
    };
    for (const auto& [from, to, expected] : cases) {
        SCOPED_TRACE(QStringLiteral("%1 → %2").arg(from).arg(to).toStdString());
        EXPECT_EQ(ids(OutputRows::move(from, to, abc)), expected);
    }
    EXPECT_TRUE(OutputRows::move(0, 0, {}).isEmpty());
}

TEST(Delivery, WithoutRowsOneDeliveryOfTheSettings)
{
    CompressionSettings s;
    s.format = OutputFormat::heic;
    const QList<Delivery> deliveries = Delivery::all(s);
    ASSERT_EQ(deliveries.size(), 1);
    // The single delivery has a fixed id, no name, no ending and no folder, and it carries the
    // settings as they are.
    EXPECT_EQ(deliveries[0], (Delivery{QStringLiteral("output.single"), {}, {}, std::nullopt, s}));
}

TEST(Delivery, OnePerTickedRow)
{
    CompressionSettings s;
    s.effort = EncoderEffort::thorough;
    s.outputs = OutputRows::starters();
    const QList<Delivery> deliveries = Delivery::all(s);
    ASSERT_EQ(deliveries.size(), 2);
    EXPECT_EQ(deliveries[0].id, QStringLiteral("full"));
    EXPECT_EQ(deliveries[1].id, QStringLiteral("web"));
    // One index serves both lists only because the two ticked starters come first. An unticked row
    // before them would shift the deliveries against the rows.
    for (qsizetype i = 0; i < deliveries.size(); ++i) {
        EXPECT_EQ(deliveries[i].name, s.outputs[i].name);
        EXPECT_EQ(deliveries[i].suffix, s.outputs[i].suffix);
        EXPECT_FALSE(deliveries[i].folderName);
        EXPECT_EQ(deliveries[i].settings, OutputRows::settings(s.outputs[i], s));
        EXPECT_TRUE(deliveries[i].settings.outputs.isEmpty());
        EXPECT_EQ(deliveries[i].settings.effort, EncoderEffort::thorough);
    }
    EXPECT_EQ(deliveries[1].settings.maxLongEdge, 2048);

    for (OutputSpec& r : s.outputs)
        r.isOn = false;
    // Rows that are all unticked give no delivery at all, not the single one used when there are
    // no rows. hasOutputs() still reports true, so it cannot be used to tell whether anything will
    // be produced.
    EXPECT_TRUE(Delivery::all(s).isEmpty());
    EXPECT_TRUE(s.hasOutputs());
}

TEST(Delivery, FoldersUnderFolderEach)
{
    CompressionSettings s;
    s.outputs = {outputRow("web", "-web"), outputRow("blank", "-blank"), outputRow("dots", "-dots")};
    s.outputs[0].name = QStringLiteral("Web");
    s.outputs[1].name = QStringLiteral("  ");
    s.outputs[2].name = QStringLiteral("..");

    s.saveInto = SaveLayout::folderEach;
    QList<Delivery> deliveries = Delivery::all(s);
    ASSERT_EQ(deliveries.size(), 3);
    // A folder named after the row already keeps the files apart, so the ending is dropped. Where
    // the name gives no usable folder, the ending must stay or the files of two rows could
    // collide.
    EXPECT_EQ(deliveries[0].folderName, QStringLiteral("Web"));
    EXPECT_EQ(deliveries[0].suffix, QString());
    EXPECT_FALSE(deliveries[1].folderName); // cleans to nothing: falls back to the ending
    EXPECT_EQ(deliveries[1].suffix, QStringLiteral("-blank"));
    EXPECT_FALSE(deliveries[2].folderName);
    EXPECT_EQ(deliveries[2].suffix, QStringLiteral("-dots"));

    s.saveInto = SaveLayout::oneFolder;
    for (const Delivery& d : Delivery::all(s))
        EXPECT_FALSE(d.folderName);
}

TEST(Delivery, IdsAndEndingsStayInsideOneFileName)
{
    CompressionSettings s;
    s.outputs = {outputRow("../../etc"), outputRow("ok", "/../x"), outputRow(""), outputRow("ok2", "-a\0b")};
    // Set here because the literal passed to outputRow() above is cut at its NUL and arrives as
    // just "-a".
    s.outputs[3].suffix = QStringLiteral("-a") + QChar(0) + QStringLiteral("b");
    s.outputs[0].name = QStringLiteral("../../etc");
    s.saveInto = SaveLayout::folderEach;

    const QList<Delivery> first = Delivery::all(s);
    ASSERT_EQ(first.size(), 4);
    // These hold for each row, whatever its id, name or ending contains, because all three can end
    // up in a path.
    for (const Delivery& d : first) {
        SCOPED_TRACE(d.id.toStdString());
        EXPECT_TRUE(OutputSpec::isSafeID(d.id));
        EXPECT_FALSE(d.suffix.contains(QLatin1Char('/')));
        EXPECT_FALSE(d.suffix.contains(QChar(0)));
        if (d.folderName) {
            EXPECT_FALSE(d.folderName->contains(QLatin1Char('/')));
        }
    }
    // Slashes in a folder name become "-", while in an ending they become ":", as the oneFolder
    // checks show.
    EXPECT_EQ(first[0].folderName, QStringLiteral("..-..-etc"));
    // Both rows have ids that are replaced, and the replacements must differ so the two deliveries
    // can be told apart.
    EXPECT_NE(first[0].id, first[2].id);
    EXPECT_EQ(first[1].id, QStringLiteral("ok")); // a safe id is kept as it is
    EXPECT_EQ(first[3].suffix, QString()); // saved in its own folder "ok2"
    EXPECT_EQ(Delivery::all(s), first);       // the same rows give the same ids every time

    s.saveInto = SaveLayout::oneFolder;
    const QList<Delivery> oneFolder = Delivery::all(s);
    // In one folder the endings are used, so their cleaning becomes visible: "/../x" turns into
    // ":..:x", and the NUL is removed, which joins "-a" and "b".
    EXPECT_EQ(oneFolder[1].suffix, QStringLiteral(":..:x"));
    EXPECT_EQ(oneFolder[3].suffix, QStringLiteral("-ab"));
}

TEST(Delivery, DisplayNamePreview)
{
    CompressionSettings s;
    const Delivery single = Delivery::all(s).first();
    const NamingRule suffixRule; // "-web"
    const NamingRule original{NamingRule::Style::original, QStringLiteral("-web"), {}, {}};
    const QString photo = QStringLiteral("/pictures/photo.jpg");

    // The extension follows the output format, not the source file. A custom name is trimmed and
    // replaces the whole stem, so the rule's "-web" is not added. A name of only white space
    // counts as none, and the rule applies again.
    EXPECT_EQ(Naming::displayName(photo, suffixRule, std::nullopt, single), QStringLiteral("photo-web.jpg"));
    EXPECT_EQ(Naming::displayName(photo, suffixRule, QStringLiteral(" holiday\n"), single), QStringLiteral("holiday.jpg"));
    EXPECT_EQ(Naming::displayName(photo, suffixRule, QStringLiteral(" \n "), single), QStringLiteral("photo-web.jpg"));
    // Leading dots are dropped from the stem, so the result does not become a hidden file.
    EXPECT_EQ(Naming::displayName(QStringLiteral("/p/..hidden.png"), original, std::nullopt, single),
              QStringLiteral("hidden.jpg"));

    s.outputs = OutputRows::starters();
    s.outputs[1].format = OutputFormat::webp;
    s.saveInto = SaveLayout::folderEach;
    const QList<Delivery> rows = Delivery::all(s);
    // The folder comes from the delivery and the stem from the rule. forOutputs() has turned the
    // rule to the original name, so "-web" does not appear again inside the "Web" folder.
    EXPECT_EQ(Naming::displayName(photo, OutputRows::forOutputs(suffixRule), std::nullopt, rows[1]),
              QStringLiteral("Web/photo.webp"));
    s.saveInto = SaveLayout::oneFolder;
    // Without folders the ending "-full" comes from the delivery. Passing suffixRule directly
    // would bring its own "-web" into play as well.
    EXPECT_EQ(Naming::displayName(photo, OutputRows::forOutputs(suffixRule), std::nullopt, Delivery::all(s)[0]),
              QStringLiteral("photo-full.jpg"));
}

} // namespace

/*
 * Compares the guide's built-in content with tables written out by hand, so an edit to a section,
 * an anchor or a shortcut has to be made here as well. The section tests walk Guide::sections()
 * down to its blocks and their texts, checking first the structure, then the inline marks and the
 * wording. The parser has its own cases, which also show what the markup test relies on: a mark
 * without a partner stays in the text. The shortcut test builds the real menu commands on a window
 * and compares their key sequences with the ones the guide prints.
 */
#include "BrevixUI/Guide/GuideContent.h"
#include "BrevixUI/Guide/GuideInline.h"
#include "BrevixUI/Guide/GuideWindow.h"

#include "BrevixUI/Commands/BrevixCommands.h"
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/ControlHelp/GuideSlug.h"

#include <QAction>
#include <QMainWindow>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using Guide::Block;
using Guide::InlineRun;

// Sums up a section's blocks as a short code: a text block gives P, any other kind gives B and its
// number of texts. A paragraph, a list of two and another paragraph give "P B2 P".
QString shape(const Guide::Section& section)
{
    QStringList parts;
    for (const Block& block : section.blocks)
        parts << (block.kind == Block::Kind::text ? QStringLiteral("P") : QStringLiteral("B%1").arg(block.texts.size()));
    return parts.join(QLatin1Char(' '));
}

TEST(GuideContent, SixteenSectionsInOrderWithTheirAnchorsAndBlockShapes)
{
    // Title, anchor and block shape, in the guide's order: the loop below pairs the rows with the
    // sections by index, so a new section needs its row at the same place.
    const QList<std::tuple<const char*, const char*, const char*>> expected = {
        {"The number", "the-number", "P"},
        {"What the app tells you", "what-the-app-tells-you", "P"},
        {"Quality", "quality", "P P"},
        {"A picture's own settings", "a-picture-s-own-settings", "P P P"},
        {"Size and crop", "size-and-crop", "P B2 P B6 P"},
        {"Watermark", "watermark", "P P P P P P P"},
        {"Choosing a format", "choosing-a-format", "P B6"},
        {"JPEG colour detail", "jpeg-colour-detail", "P"},
        {"PNG colours", "png-colours", "P"},
        {"Colour profile", "colour-profile", "P"},
        {"Metadata", "metadata", "P B3 P"},
        {"Names", "names", "P P"},
        {"Several files from one picture", "several-files-from-one-picture", "P P P P"},
        {"Looking closely", "looking-closely", "P B4 P P P"},
        {"Working on its own", "working-on-its-own", "P B2"},
        {"Your files", "your-files", "B4"},
    };
    const QList<Guide::Section>& sections = Guide::sections();
    // Stops the test on a mismatch, as the loop would otherwise index past the end of the shorter
    // list.
    ASSERT_EQ(sections.size(), expected.size());
    QSet<QString> seen;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const auto& [title, anchor, blocks] = expected[i];
        EXPECT_EQ(sections[i].title, QString::fromUtf8(title));
        EXPECT_EQ(sections[i].anchor(), QString::fromLatin1(anchor));
        // The literal above pins the anchor that links use, while this ties it to the title: the
        // apostrophe in "A picture's own settings" becomes a hyphen in both.
        EXPECT_EQ(sections[i].anchor(), Guide::slug(sections[i].title));
        EXPECT_EQ(shape(sections[i]), QString::fromLatin1(blocks)) << title;
        seen.insert(sections[i].anchor());
    }
    // A set drops duplicates, so a smaller size means that two sections share an anchor.
    EXPECT_EQ(seen.size(), 16);
    EXPECT_EQ(GuideWindow::anchors().size(), 16);
    EXPECT_EQ(GuideWindow::anchors().value(3), QStringLiteral("a-picture-s-own-settings"));
}

// Every text's marks pair up, so no reader ever sees a stray asterisk; and no block is empty.
TEST(GuideContent, EveryBlockTextIsMarkedUpCleanly)
{
    for (const Guide::Section& section : Guide::sections())
        for (const Block& block : section.blocks)
            for (const QString& text : block.texts) {
                EXPECT_FALSE(text.trimmed().isEmpty()) << section.title.toStdString();
                // The parser removes the marks it can pair and leaves the others in the run's
                // text, so an asterisk left in a run is one without a partner.
                for (const InlineRun& run : Guide::parseInline(text))
                    EXPECT_FALSE(run.text.contains(QLatin1Char('*'))) << text.toStdString();
            }
}

// The guide speaks this desktop's words, not another system's.
TEST(GuideContent, NamesNoOtherSystemsKeysOrPlaces)
{
    // The search is case-sensitive and matches parts of words. It covers block texts, not section
    // titles or the shortcut table.
    for (const Guide::Section& section : Guide::sections())
        for (const Block& block : section.blocks)
            for (const QString& text : block.texts)
                for (const char* foreign : {"⌘", "⌥", "⇧", "Finder", "macOS", "the Mac", "menu-bar", "menu bar"})
                    EXPECT_FALSE(text.contains(QString::fromUtf8(foreign))) << foreign << " in " << text.toStdString();
}

TEST(GuideInline, BoldItalicWhitespaceAndUnbalancedMarks)
{
    // The two flags of a run are bold, then italic. Nested marks split the text into runs that
    // carry both, spaces are kept as written, and "****" gives no run at all rather than an empty
    // one.
    const QList<std::pair<const char*, QList<InlineRun>>> cases = {
        {"**bold** and *italic*", {{"bold", true, false}, {" and ", false, false}, {"italic", false, true}}},
        {"**unclosed", {{"**unclosed", false, false}}},
        {"one *two", {{"one *two", false, false}}},
        {"*a **b** c*", {{"a ", false, true}, {"b", true, true}, {" c", false, true}}},
        {"  two  spaces  ", {{"  two  spaces  ", false, false}}},
        {"****", {}},
        {"", {}},
    };
    for (const auto& [text, runs] : cases)
        EXPECT_EQ(Guide::parseInline(QString::fromUtf8(text)), runs) << text;
}

// The table's rows in order, each with the menu items whose keys it shows.
const QList<std::tuple<const char*, const char*, QStringList>> keyboardRows = {
    {"Ctrl+O", "Open images", {"open"}},
    {"Ctrl+V", "Paste an image file", {"paste"}},
    {"Ctrl+S", "Save all", {"saveAll"}},
    {"Ctrl+Shift+S", "Save selected", {"saveSelected"}},
    {"Ctrl+R", "Show in File Manager", {"showInFileManager"}},
    {"Ctrl+Y", "History", {"history"}},
    {"Ctrl+\\", "Before / after", {"beforeAfter"}},
    {"Ctrl++ Ctrl+−", "Zoom in / out", {"zoomIn", "zoomOut"}},
    {"Ctrl+Alt+0", "Actual pixels", {"actualPixels"}},
    {"Ctrl+0", "Fit on screen", {"fitOnScreen"}},
    {"Esc", "Back to the batch", {}}, // the preview's own key, in no menu
    {"Ctrl+← Ctrl+→", "Previous / next image", {"previousImage", "nextImage"}},
    {"Ctrl+1 Ctrl+2", "Grid / list", {"grid", "list"}},
    {"Ctrl+A", "Select all", {"selectAll"}},
    {"Ctrl+Shift+A", "Deselect", {"deselect"}},
    {"Ctrl+Backspace", "Remove selected", {"removeSelected"}},
    {"Ctrl+Shift+K", "Clear all", {"clearAll"}},
    {"Ctrl+Z", "Undo", {"undo"}},
    {"Ctrl+?", "This guide", {"guide"}},
};

// A key text of the table as a key sequence: its arrows and minus sign in Qt's spelling.
QKeySequence sequenceOf(QString keys)
{
    // The table prints typographic signs that differ from the names Qt parses: "Ctrl+−" becomes
    // "Ctrl+-" and "Ctrl+←" becomes "Ctrl+Left".
    keys.replace(QStringLiteral("−"), QStringLiteral("-"));
    keys.replace(QStringLiteral("←"), QStringLiteral("Left"));
    keys.replace(QStringLiteral("→"), QStringLiteral("Right"));
    return QKeySequence::fromString(keys, QKeySequence::PortableText);
}

class GuideKeyboardTest : public QueueFixture {
};

TEST_F(GuideKeyboardTest, NineteenRowsEachWithTheKeysItsMenuItemCarries)
{
    QMainWindow window;
    auto model = modelOf({});
    BrevixCommands commands(window, *model, {});
    const QList<Guide::Shortcut>& table = Guide::shortcuts();
    ASSERT_EQ(table.size(), keyboardRows.size());
    for (qsizetype i = 0; i < table.size(); ++i) {
        const auto& [keys, what, names] = keyboardRows[i];
        EXPECT_EQ(table[i].keys, QString::fromUtf8(keys));
        EXPECT_EQ(table[i].what, QString::fromUtf8(what));
        // A space separates the sequences of a row, so "Ctrl+← Ctrl+→" gives two parts, matched by
        // position with previousImage and nextImage.
        const QStringList parts = table[i].keys.split(QLatin1Char(' '));
        // A row without menu items, such as Esc, has only its texts checked: its one part would
        // fail the count below.
        if (names.isEmpty())
            continue;
        ASSERT_EQ(parts.size(), names.size()) << keys;
        for (qsizetype k = 0; k < names.size(); ++k) {
            QAction* action = nullptr;
            for (QAction* candidate : window.findChildren<QAction*>())
                if (candidate->objectName() == names[k])
                    action = candidate;
            ASSERT_TRUE(action) << names[k].toStdString();
            // Compares parsed sequences rather than strings, so the spelling of the printed keys
            // does not matter here.
            EXPECT_EQ(action->shortcut(), sequenceOf(parts[k])) << keys << " against " << names[k].toStdString() << " "
                                                                 << action->shortcut().toString().toStdString();
        }
    }
    EXPECT_EQ(table.last().what, QStringLiteral("This guide"));
}

}

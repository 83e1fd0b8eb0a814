/*
 * Checks the Add menu's entries and the chip row of the watermark text entry against an AppModel
 * with an open editing session. Tests that need widgets get their model from one helper, build a
 * TokenTextEntry on it, press chips or menu actions, and read the result back from the mark's text
 * as well as from the field. The same press takes one of two paths: it appends to the mark's text,
 * or goes in at the caret while the field has the keyboard. The entry holds on to the model, so
 * the model is declared first and destroyed last.
 */
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SettingsRail/MenuEntryText.h"
#include "BrevixUI/WatermarkEditor/EditorSlots.h"
#include "BrevixUI/WatermarkEditor/Text/TokenChipRow.h"
#include "BrevixUI/WatermarkEditor/Text/TokenMenu.h"
#include "BrevixUI/WatermarkEditor/Text/TokenTextEntry.h"
#include "BrevixUI/WatermarkEditor/Text/TokenTextField.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/KeyboardFocus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Entry = TokenMenu::Entry;
using Token = Watermark::Token;

// An editor session over two sample pictures whose files do not exist: they give a file name, a
// counter and a year, and nothing from the photo.
std::unique_ptr<AppModel> editing(const QString& text)
{
    AppModelServices services;
    // Each model gets a store of its own, so the text scale one test sets does not carry over into
    // the next.
    services.defaults = std::make_shared<MemoryDefaultsStore>();
    services.watermarkSamples = [] {
        QList<BatchItem> items;
        // The ids are negative and the names use their opposite, so -1 becomes sample1.jpg and -2
        // becomes sample2.jpg.
        for (const int id : {-1, -2}) {
            BatchItem item;
            item.id = id;
            item.sourceURL = QStringLiteral("/nowhere/sample%1.jpg").arg(-id);
            item.fileName = QStringLiteral("sample%1.jpg").arg(-id);
            items.append(item);
        }
        return items;
    };
    auto model = std::make_unique<AppModel>(QList<BatchItem>{}, CompressionSettings(), QList<CustomPreset>{}, nullptr,
                                            QList<SavedWatermark>{}, false, services);
    // The session has to be opened before it is read, because the optional is dereferenced below.
    // The text is then changed in a local copy, which reaches the model only through
    // setEditingWatermark.
    model->watermarkEditing().newWatermark();
    std::optional<WatermarkEditing> session = model->editingWatermark();
    session->mark.text = text;
    model->setEditingWatermark(session);
    return model;
}

QString markText(const AppModel& model)
{
    // Needs an open session, as the optional is not checked.
    return model.editingWatermark()->mark.text;
}

QAbstractButton* chip(TokenTextEntry& entry, const QString& title)
{
    // Matches the whole title, so a misspelt or renamed chip gives null.
    for (QAbstractButton* button : entry.chipRow()->findChildren<QAbstractButton*>())
        if (button->text() == title)
            return button;
    return nullptr;
}

TEST(TokenMenu, EntriesShowThePicturesValuesAndDisableThePhotoItemsWithout)
{
    // The year is passed in but has no entry in the expected list. The counter has no value here
    // and is still enabled, unlike the four photo items, which need one.
    const QList<Entry> bare = TokenMenu::entries({{Token::year, "2026"}, {Token::file, "IMG_1"}});
    const QList<Entry> expected{
        {Entry::Kind::heading, "From the photo", false, std::nullopt},
        {Entry::Kind::item, "Date taken", false, Token::date},
        {Entry::Kind::item, "Camera", false, Token::camera},
        {Entry::Kind::item, "Lens", false, Token::lens},
        {Entry::Kind::item, "Exposure", false, Token::exposure},
        {Entry::Kind::separator, {}, false, std::nullopt},
        {Entry::Kind::item, "File name  IMG_1", true, Token::file},
        {Entry::Kind::item, "Counter", true, Token::counter},
    };
    EXPECT_EQ(bare, expected);

    const QList<Entry> valued = TokenMenu::entries({{Token::camera, "A&B"}});
    // Index 2 is Camera, after the heading and the date. The title keeps a single "&" at this
    // stage; it is doubled only when the text is made ready for a menu.
    EXPECT_EQ(valued.at(2).title, QStringLiteral("Camera  A&B"));
    EXPECT_TRUE(valued.at(2).enabled);

    // The year joins on with a space, the camera with a dot between spaces. The leading space is
    // part of the inserted text, so whoever inserts it has to drop it where it is not wanted.
    EXPECT_EQ(TokenMenu::inserted(Token::year), QStringLiteral(" {Year}"));
    EXPECT_EQ(TokenMenu::inserted(Token::camera), QStringLiteral(" · {Camera}"));
    EXPECT_EQ(TokenMenu::insertedSymbol(QStringLiteral("™")), QStringLiteral(" ™"));
}

// Not being edited: chips and items append to the mark's text, trimmed.
TEST(TokenChipRow, AppendsWhileTheFieldIsNotEdited)
{
    // Trimming applies to the ends of the joined text, not to the seam: "Studio" with two spaces
    // plus " ©" keeps all three spaces, while "" plus " {Year}" loses its only one.
    const struct {
        const char* before;
        const char* chip;
        const char* after;
    } cases[] = {
        {"Studio", "™", "Studio ™"},
        {"", "Year", "{Year}"},
        {"Studio  ", "©", "Studio   ©"},
    };
    for (const auto& c : cases) {
        auto model = editing(QString::fromUtf8(c.before));
        TokenTextEntry entry(*model);
        QAbstractButton* button = chip(entry, QString::fromUtf8(c.chip));
        ASSERT_TRUE(button) << c.chip;
        button->click();
        EXPECT_EQ(markText(*model), QString::fromUtf8(c.after)) << c.before << " + " << c.chip;
        // The field follows the model's new text and shows a token by its title, without braces.
        EXPECT_EQ(entry.field()->shownText(), QString(c.after).replace("{Year}", "Year"));
    }
    auto model = editing(QString());
    TokenTextEntry entry(*model);
    // Only the leading space is trimmed from an empty start, so the dot stays.
    entry.insert(TokenMenu::inserted(Token::date));
    EXPECT_EQ(markText(*model), QStringLiteral("· {Date}"));
}

// While the field is edited, chips and items go in at its caret, the caret stays in the field and
// the clipboard is left alone.
TEST(TokenChipRow, InsertsAtTheCaretWhileEditing)
{
    auto model = editing(QStringLiteral("© Studio"));
    QWidget window;
    auto* entry = new TokenTextEntry(*model, &window);
    entry->resize(300, entry->sizeHint().height());
    // Without the keyboard focus the insert would be an append, and with the caret at the end that
    // gives the same text, so the test must stop here if focus fails.
    ASSERT_TRUE(giveKeyboardFocus(window, entry->field()));
    // A marker text: an insert that went by way of the clipboard would replace it.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    entry->field()->moveCursor(QTextCursor::End);

    auto* row = static_cast<TokenChipRow*>(entry->chipRow());
    row->fillMenu();
    QAction* file = nullptr;
    // Found by its beginning, since the title goes on with the file name of the picture shown.
    for (QAction* action : row->addMenu()->actions())
        if (action->text().startsWith(QStringLiteral("File name")))
            file = action;
    ASSERT_TRUE(file);
    file->trigger();
    EXPECT_EQ(markText(*model), QStringLiteral("© Studio · {File}"));

    // The Add chip opens its menu as a pop-up: the field stays edited, its caret kept.
    row->addButton()->click();
    // The click returns with the menu still open, which lets the test close it itself.
    ASSERT_TRUE(row->addMenu()->isVisible());
    row->addMenu()->close();
    EXPECT_TRUE(entry->field()->isEditing());

    // A real mouse press, unlike click(), could move the focus to the chip; the checks below need
    // it to stay in the field.
    QTest::mouseClick(chip(*entry, QStringLiteral("Year")), Qt::LeftButton);
    EXPECT_EQ(markText(*model), QStringLiteral("© Studio · {File} {Year}"));
    EXPECT_TRUE(entry->field()->hasFocus());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(entry->field()->shownText(), QStringLiteral("© Studio · File name Year"));
}

// With no values from the photo its items are disabled and bare; the heading is a disabled item;
TEST(TokenChipRow, TheFieldsWordsFollowTheTextSizeAndItsFrameHoldsTheirLine)
{
    auto model = editing(QStringLiteral("© {Year} Studio"));
    TokenTextEntry entry(*model);
    entry.resize(300, entry.sizeHint().height());
    EXPECT_EQ(entry.field()->font().pixelSize(), 11);
    const int atFirst = entry.sizeHint().height();
    // Changed while shown: the words grow, the frame grows round their line, the chips go lower.
    model->defaults().setDouble(QStringLiteral("textScalePercent"), 200);
    // The size hint has grown with the words, so the entry is resized before its layout is
    // measured.
    entry.resize(300, entry.sizeHint().height());
    EXPECT_EQ(entry.field()->font().pixelSize(), 22);
    EXPECT_GT(entry.sizeHint().height(), atFirst);
    const QRect field = entry.field()->geometry();
    // The chip row starts one gap below the frame, so this is the frame's height.
    const int frame = entry.chipRow()->y() - TokenTextEntry::rowGap;
    EXPECT_GE(frame, QFontMetrics(entry.field()->font()).height() + 6);
    EXPECT_GE(field.height(), QFontMetrics(entry.field()->font()).height());
    EXPECT_GE(field.top(), 2);
    // QRect::bottom() is the last row inside the rectangle, so frame - 3 leaves two free pixels
    // below the field, matching the two above it.
    EXPECT_LE(field.bottom(), frame - 3);
}

// "&" in a value is shown as typed.
TEST(TokenChipRow, MenuFollowsThePictureShown)
{
    auto model = editing(QString());
    TokenTextEntry entry(*model);
    auto* row = static_cast<TokenChipRow*>(entry.chipRow());
    EXPECT_EQ(row->addButton()->objectName(), QStringLiteral("editor.watermark.add"));
    EXPECT_EQ(row->addButton()->accessibleName(), QStringLiteral("Add"));
    ASSERT_TRUE(Tip::of(row->addButton()));
    EXPECT_EQ(Tip::of(row->addButton())->content().exemption,
              QStringLiteral("the chip says what it does, and the menu shows each value"));
    row->fillMenu();
    const QList<QAction*> actions = row->addMenu()->actions();
    ASSERT_EQ(actions.size(), 8);
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("From the photo"));
    EXPECT_FALSE(actions.at(0)->isEnabled());
    // The sample files do not exist, so none of the four photo items has a value.
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(actions.at(i)->isEnabled()) << qPrintable(actions.at(i)->text());
    EXPECT_EQ(actions.at(2)->text(), QStringLiteral("Camera"));
    EXPECT_TRUE(actions.at(5)->isSeparator());
    // The name is that of the first sample, without its extension; the counter's total below comes
    // from the two samples.
    EXPECT_EQ(actions.at(6)->text(), QStringLiteral("File name  sample1"));
    EXPECT_TRUE(actions.at(6)->isEnabled());
    EXPECT_EQ(actions.at(7)->text(), QStringLiteral("Counter  1 of 2"));

    QMenu menu;
    // Qt menus read a single "&" as the mark of a shortcut letter and "&&" as the character
    // itself.
    EXPECT_EQ(MenuEntryText::forMenu(TokenMenu::entries({{Token::camera, "A&B"}}).at(2).title, menu),
              QStringLiteral("Camera  A&&B"));
}

}

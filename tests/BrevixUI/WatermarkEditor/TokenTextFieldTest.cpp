#include "BrevixUI/WatermarkEditor/Text/TokenInserter.h"
#include "BrevixUI/WatermarkEditor/Text/TokenTextField.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/KeyboardFocus.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// A field bound to a string of its own, as the editor binds it to the mark's text.
struct Bound
{
    QString text;
    int writes = 0;
    RailBinding<QString> binding()
    {
        return {[this] { return text; }, [this](const QString& value) {
                    text = value;
                    ++writes;
                }};
    }
};

int chipsIn(const TokenTextField& field)
{
    return int(field.document()->toPlainText().count(QChar::ObjectReplacementCharacter));
}

TEST(TokenTextField, PiecesSplitAtEveryBraceWordAndJoinBack)
{
    const struct {
        const char* text;
        bool trimming;
        QStringList pieces;
    } cases[] = {
        {"© {Year} · {Camera}", true, {"©", "{Year}", "·", "{Camera}"}},
        {"{Nope} {Year}", true, {"{Nope}", "{Year}"}},
        {"", true, {}},
        {" \t ", true, {}},
        {"\ta {Year}  b ", true, {"a", "{Year}", "b"}},
        {"x {Year}", false, {"x ", "{Year}"}},
        {"{Year}{Date}", true, {"{Year}", "{Date}"}},
        {"a\nb", true, {"a\nb"}}, // only spaces and tabs are trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenTextField::pieces(QString::fromUtf8(c.text), c.trimming), c.pieces) << c.text;

    // A token is exactly a placeholder, capitals and all.
    EXPECT_EQ(TokenTextField::tokenOf(QStringLiteral("{Year}")), Watermark::Token::year);
    EXPECT_EQ(TokenTextField::tokenOf(QStringLiteral("{Counter}")), Watermark::Token::counter);
    for (const char* notToken : {"{Nope}", "{year}", "{Year} ", "Year"})
        EXPECT_FALSE(TokenTextField::tokenOf(QString::fromUtf8(notToken))) << notToken;

    EXPECT_EQ(TokenTextField::joinedText({"©", "{Year}", "·", "{Camera}"}), QStringLiteral("© {Year} · {Camera}"));
    EXPECT_EQ(TokenTextField::joinedText({"x ", "{Year}", "", " y"}), QStringLiteral("x {Year} y"));
    // Single spaces survive a join and a trimmed split; a run of spaces next to a token becomes one.
    EXPECT_EQ(TokenTextField::joinedText(TokenTextField::pieces(QStringLiteral("a  {Year}"), true)), QStringLiteral("a {Year}"));
}

TEST(TokenTextField, FillsFromTheTextWithChipsAndReadsBackTheSameText)
{
    Bound bound{QStringLiteral("© {Year} · {Camera}")};
    TokenTextField field(bound.binding(), nullptr);
    EXPECT_EQ(chipsIn(field), 2);
    EXPECT_EQ(TokenTextField::joinedText(field.currentPieces()), bound.text);
    EXPECT_EQ(field.shownText(), QStringLiteral("© Year · Camera"));
    EXPECT_EQ(bound.writes, 0);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&field);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->role(), QAccessible::EditableText);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Watermark text"));
    EXPECT_EQ(spoken->text(QAccessible::Value), QStringLiteral("© Year · Camera"));

    // A brace word that names no token stays text.
    bound.text = QStringLiteral("{Nope} {Year}");
    field.refresh();
    EXPECT_EQ(chipsIn(field), 1);
    EXPECT_EQ(field.shownText(), QStringLiteral("{Nope} Year"));

    // Empty or blank: no pieces, the placeholder shows.
    for (const char* blank : {"", "   "}) {
        bound.text = QString::fromUtf8(blank);
        field.refresh();
        EXPECT_TRUE(field.document()->isEmpty()) << blank;
    }
    EXPECT_EQ(field.placeholderText(), QStringLiteral("© Your name"));
}

// Typing is pushed at once and never echoed back into the field; a typed placeholder stays text.
TEST(TokenTextField, TypingPushesEveryChangeAndKeepsTheCaret)
{
    Bound bound{QStringLiteral("© {Year}")};
    QWidget window;
    auto* field = new TokenTextField(bound.binding(), nullptr, &window);
    field->resize(300, 20);
    ASSERT_TRUE(giveKeyboardFocus(window, field));
    EXPECT_TRUE(field->isEditing());
    field->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, QStringLiteral(" {Lens}"));
    EXPECT_EQ(bound.text, QStringLiteral("© {Year} {Lens}"));
    EXPECT_EQ(chipsIn(*field), 1); // the typed token is not a chip yet
    field->refresh();              // the model's echo changes nothing
    EXPECT_EQ(chipsIn(*field), 1);
    EXPECT_EQ(field->textCursor().position(), field->document()->characterCount() - 1);

    // Return is not text (Ctrl+Return goes on to Done).
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, modifiers, QStringLiteral("\r"));
        QApplication::sendEvent(field, &press);
        EXPECT_FALSE(press.isAccepted());
    }
    EXPECT_EQ(field->document()->blockCount(), 1);

    // A change from outside while editing refills, caret at the end.
    bound.text = QStringLiteral("{Camera} Studio");
    field->refresh();
    EXPECT_EQ(chipsIn(*field), 1);
    EXPECT_EQ(field->shownText(), QStringLiteral("Camera Studio"));
    EXPECT_EQ(field->textCursor().position(), field->document()->characterCount() - 1);
}

// Editing lasts through a pop-up taking focus (the Add menu) and ends, with a last push, otherwise.
TEST(TokenTextField, EditingSurvivesPopUpsOnly)
{
    Bound bound{QStringLiteral("Studio")};
    QWidget window;
    auto* field = new TokenTextField(bound.binding(), nullptr, &window);
    ASSERT_TRUE(giveKeyboardFocus(window, field));
    QFocusEvent toPopUp(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(field, &toPopUp);
    EXPECT_TRUE(field->isEditing());
    QFocusEvent away(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &away);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(field->lastPushed(), QStringLiteral("Studio"));
}

// Copies carry plain text with placeholders; pastes are plain text on one line, split untrimmed.
TEST(TokenTextField, ClipboardCarriesPlainTextWithPlaceholders)
{
    Bound bound{QStringLiteral("© {Year}")};
    QWidget window;
    auto* field = new TokenTextField(bound.binding(), nullptr, &window);
    ASSERT_TRUE(giveKeyboardFocus(window, field));
    QTextCursor cursor = field->textCursor();
    cursor.setPosition(2);
    cursor.setPosition(3, QTextCursor::KeepAnchor); // the Year chip alone
    field->setTextCursor(cursor);
    field->copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->text(), QStringLiteral("{Year}"));
    EXPECT_FALSE(copied->hasHtml());

    field->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral(" x {Date}\nnext\tline\u0007 {Camera}"));
    field->paste();
    EXPECT_EQ(field->document()->blockCount(), 1);
    EXPECT_EQ(chipsIn(*field), 3);
    EXPECT_EQ(bound.text, QStringLiteral("© {Year} x {Date} next line {Camera}"));

    // Pasting a plain text that ends in a space and a token keeps the space and makes a chip.
    bound.text.clear();
    field->refresh();
    QApplication::clipboard()->setText(QStringLiteral("x {Year}"));
    field->paste();
    EXPECT_EQ(field->currentPieces(), QStringList({"x ", "{Year}"}));
}

}

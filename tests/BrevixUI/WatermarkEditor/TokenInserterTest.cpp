#include "BrevixUI/WatermarkEditor/Text/TokenInserter.h"
#include "BrevixUI/WatermarkEditor/Text/TokenTextField.h"
#include "support/widgets/KeyboardFocus.h"

#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

TEST(TokenInserter, SpacesOnlyWhereTheNeighboursAreNotSpace)
{
    const QString chip(QChar::ObjectReplacementCharacter);
    const struct {
        const char* text;
        QString whole;
        int start;
        int length;
        const char* spaced;
    } cases[] = {
        {" · {Camera}", "© Studio", 8, 0, " · {Camera}"}, // caret at the end
        {" {Year}", "ab", 1, 0, " {Year} "},             // between two letters
        {" {Year}", "a ", 2, 0, "{Year}"},               // right after a space
        {" {Year}", "a b", 1, 1, " {Year} "},            // replacing the space
        {" ™", "", 0, 0, "™"},                           // empty
        {" {Year}", "a\nb", 2, 0, "{Year} "},            // a line break is whitespace
        {" {Year}", chip, 1, 0, " {Year}"},              // a chip is no space
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenInserter::spaced(QString::fromUtf8(c.text), c.whole, c.start, c.length), QString::fromUtf8(c.spaced))
            << c.text << " in " << qPrintable(c.whole);
}

// Into the live field at the caret while it is edited; refused otherwise, so the caller appends.
TEST(TokenInserter, InsertsAtTheCaretOnlyWhileTheFieldIsEdited)
{
    QString text = QStringLiteral("ab");
    const RailBinding<QString> binding{[&text] { return text; }, [&text](const QString& value) { text = value; }};
    QWidget window;
    TokenInserter inserter;
    auto* field = new TokenTextField(binding, &inserter, &window);
    EXPECT_EQ(inserter.field(), field);
    EXPECT_FALSE(inserter.insert(QStringLiteral(" {Year}"))); // not being edited

    ASSERT_TRUE(giveKeyboardFocus(window, field));
    QTextCursor cursor = field->textCursor();
    cursor.setPosition(1);
    field->setTextCursor(cursor);
    EXPECT_TRUE(inserter.insert(QStringLiteral(" {Year}")));
    EXPECT_EQ(text, QStringLiteral("a {Year} b"));
    EXPECT_EQ(field->shownText(), QStringLiteral("a Year b"));
    EXPECT_EQ(field->textCursor().position(), 4); // after the inserted space

    delete field;
    EXPECT_FALSE(inserter.field());
    EXPECT_FALSE(inserter.insert(QStringLiteral(" {Year}")));
}

}

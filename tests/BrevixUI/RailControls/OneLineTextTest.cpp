// A pasted text kept to one line: control characters go, and where the field asks for it, each
// line break or tab becomes one space so that the words on either side stay apart.
#include "BrevixUI/RailControls/OneLineText.h"

#include <gtest/gtest.h>

TEST(OneLineText, DropsControlsOrTurnsBreaksIntoSpaces)
{
    struct Case
    {
        QString text;
        QString dropped;
        QString spaced;
    };
    const Case cases[] = {
        {"a\nb", "ab", "a b"},
        {"a\r\nb", "ab", "a b"},    // CR LF is one break
        {"a\n\nb", "ab", "a  b"},
        {"a\tb", "ab", "a b"},
        {QString::fromUtf8("a\u2028b\u2029c\u0085d"), "abcd", "a b c d"},
        {QString::fromUtf8("a\u0007b\u200Fc"), QString::fromUtf8("ab\u200Fc"), QString::fromUtf8("ab\u200Fc")},
        {"\r", "", " "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OneLineText::withoutControls(c.text), c.dropped) << c.text.toStdString();
        EXPECT_EQ(OneLineText::withoutControls(c.text, OneLineText::Breaks::space), c.spaced) << c.text.toStdString();
    }
}

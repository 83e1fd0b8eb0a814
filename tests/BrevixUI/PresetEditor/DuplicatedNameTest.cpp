#include "BrevixUI/PresetEditor/PresetEditorWindow.h"

#include <gtest/gtest.h>

TEST(DuplicatedName, RaisesATrailingWholeNumberOrNumbersTheNameAfresh)
{
    const struct
    {
        QString name;
        QString next;
    } cases[] = {
        {"Client delivery", "Client delivery 2"},
        {"Client delivery 2", "Client delivery 3"},
        {"Web  7", "Web 8"},
        {"Set -1", "Set 0"},
        {"Set +4", "Set 5"},
        {"Shot 7b", "Shot 7b 2"},
        {"9", " 10"},
        {"", " 2"},
        // Spaces and tabs at the ends go; a tab inside is not a word break.
        {"\t Web 7 \t", "Web 8"},
        {"Web\t7", "Web\t7 2"},
        {QStringLiteral("\u00A0Web 7\u2003"), "Web 8"},
        {"Web 7\n", "Web 7\n 2"},
        // Only an optional sign and ASCII digits make a number.
        {"Set +", "Set + 2"},
        {"Set 1.5", "Set 1.5 2"},
        {QStringLiteral("Set \u0663"), QStringLiteral("Set \u0663 2")},
        {"Set 007", "Set 8"},
        // Outside a 64-bit integer, or its largest value: no next number, numbered afresh.
        {"Set 9223372036854775806", "Set 9223372036854775807"},
        {"Set 9223372036854775807", "Set 9223372036854775807 2"},
        {"Set 99999999999999999999", "Set 99999999999999999999 2"},
        {"Set -9223372036854775808", "Set -9223372036854775807"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PresetEditorWindow::duplicatedName(c.name), c.next) << c.name.toStdString();
}

TEST(PresetEditorTitle, IsTheNameOnOnePlainLineOrNewPresetWhileBlank)
{
    EXPECT_EQ(PresetEditorWindow::titleFor("Client delivery"), "Client delivery");
    EXPECT_EQ(PresetEditorWindow::titleFor(" \t\n"), "New preset");
    EXPECT_EQ(PresetEditorWindow::titleFor(QStringLiteral("Two\nlines\u202E")), "Two lines");
}

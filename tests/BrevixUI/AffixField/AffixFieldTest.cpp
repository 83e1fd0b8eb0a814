/*
 * Drives the affix box as a live widget: key presses and a paste go through its line editor, and
 * the bound string and a write counter show what reached the caller. The other tests build the box
 * without a binding, to check its height under a larger text scale and its share of a row.
 */
#include "BrevixUI/AffixField/AffixField.h"
#include "BrevixUI/Look/TextScale.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/NoSilentControl.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(AffixField, TheFieldWritesEveryKeystrokeAndKeepsOneLine)
{
    MemoryDefaultsStore store;
    QString affix = "-web";
    int writes = 0;
    AffixField box(RailBinding<QString>{[&] { return affix; }, [&](const QString& t) {
                                            affix = t;
                                            ++writes;
                                        }},
                   QString("IMG_2041.jpg"), QString("IMG_2041-web.jpg"), 12, std::nullopt, store);
    box.resize(600, 30);
    box.show();
    ASSERT_TRUE(box.editor());
    EXPECT_EQ(box.editor()->text(), "-web");
    EXPECT_TRUE(box.editor()->placeholderText().isEmpty());
    EXPECT_EQ(box.editor()->accessibleName(), "Text to add");
    // The field is 104 wide with 8 of padding at each side, which leaves 88.
    EXPECT_EQ(box.editor()->geometry(), QRect(8, 0, 88, 30));
    // Puts the caret at the end with nothing selected, so the typed characters are appended to
    // "-web".
    box.editor()->end(false);
    QTest::keyClicks(box.editor(), "-2");
    EXPECT_EQ(affix, "-web-2");
    EXPECT_EQ(writes, 2);
    QTest::keyClick(box.editor(), Qt::Key_Return);
    EXPECT_EQ(writes, 2);

    // The tab and the line break are dropped from the paste, leaving "small" after "-web-2".
    QApplication::clipboard()->setText("\tsmall\n");
    box.editor()->paste();
    EXPECT_EQ(affix, "-web-2small");
    EXPECT_TRUE(noSilentControlHere(&box));
}

TEST(AffixField, WithoutATextBindingThereIsNoFieldAndTheHeightStaysAtAnyTextScale)
{
    MemoryDefaultsStore store;
    // Stored before the box is built, so the scale is in force from the start.
    store.setInteger(TextScale::key, 200);
    AffixField box(std::nullopt, QString("IMG_2041.jpg"), std::nullopt, 3, QString("names unchanged"), store);
    EXPECT_FALSE(box.editor());
    EXPECT_EQ(box.height(), 30);
    EXPECT_EQ(box.plan().countText, "names unchanged · 3 files");
}

TEST(AffixField, BesideAnotherViewItTakesItsWidthFirstUpTo760)
{
    MemoryDefaultsStore store;
    // Declared after the store, so the bar and the box it owns are destroyed first.
    QWidget bar;
    auto* row = new QHBoxLayout(&bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* box = new AffixField(std::nullopt, QString("IMG_2041.jpg"), QString("IMG_2041-web.jpg"), 12, std::nullopt, store);
    auto* other = new QWidget;
    other->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(box);
    row->addWidget(other);
    bar.resize(1200, 30);
    // Showing the bar runs its layout, which gives the box the width measured below.
    bar.show();
    EXPECT_GE(box->width(), box->sizeHint().width());
    EXPECT_EQ(box->plan().box.width(), std::min(760, box->width()));
}

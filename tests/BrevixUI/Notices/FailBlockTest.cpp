/*
 * Builds fail blocks from an ItemTrouble and a press handler, then checks their words, the actions
 * their buttons hand back, their layout at two widths and the painted colour of their dot. The
 * words are read from a block that is never shown, while presses need a shown one and the colour
 * is taken from a picture drawn by NoticeTestKit. Where size matters, the block is resized to its
 * own heightForWidth first, because the rectangles and line counts are read from that layout.
 */
#include "BrevixUI/Notices/FailBlock.h"
#include "BrevixUI/Notices/NoticeButton.h"
#include "NoticeTestKit.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keeps the order in which the block returns its buttons, so comparing the list checks their order
// as well as their captions.
QStringList captions(const FailBlock& block)
{
    QStringList out;
    for (const NoticeButton* button : block.actionButtons())
        out << button->text();
    return out;
}

}

TEST(FailBlock, ShowsEachKindWithItsButtons)
{
    struct Case
    {
        ItemTrouble trouble;
        QString headline;
        QString explanation;
        QStringList buttons;
    };
    // The trouble's third field is the reason. Left empty, an unreadable file gets the stock
    // sentence; filled in, as for a.png, it replaces that sentence word for word. With noRoom the
    // file name moves from the headline to the explanation.
    const QList<Case> cases{
        {{ItemTrouble::Kind::unreadable, QStringLiteral("broken.tiff"), QString()},
         QStringLiteral("broken.tiff couldn’t be read"), QStringLiteral("It isn’t a decodable image."),
         {QStringLiteral("Try again"), QStringLiteral("Remove from queue"), QStringLiteral("Show in File Manager")}},
        {{ItemTrouble::Kind::unreadable, QStringLiteral("a.png"), QStringLiteral("Bad CRC in chunk IDAT")},
         QStringLiteral("a.png couldn’t be read"), QStringLiteral("Bad CRC in chunk IDAT"),
         {QStringLiteral("Try again"), QStringLiteral("Remove from queue"), QStringLiteral("Show in File Manager")}},
        {{ItemTrouble::Kind::missing, QStringLiteral("studio-wide.jpg"), QString()},
         QStringLiteral("studio-wide.jpg has moved"),
         QStringLiteral("The drive may have been ejected, or the file was renamed."),
         {QStringLiteral("Locate…"), QStringLiteral("Remove from queue")}},
        {{ItemTrouble::Kind::noRoom, QStringLiteral("big.heic"), QString()}, QStringLiteral("There’s no room on the disk"),
         QStringLiteral("“big.heic” is fine. Free up some space and try again."), {QStringLiteral("Try again")}},
    };
    for (const Case& c : cases) {
        // The handler can be empty here because no button is pressed.
        FailBlock block(c.trouble, {});
        EXPECT_EQ(block.headline(), c.headline);
        EXPECT_EQ(block.explanation(), c.explanation);
        EXPECT_EQ(captions(block), c.buttons);
        EXPECT_EQ(block.accessibleName(), c.headline + QStringLiteral(". ") + c.explanation);
        EXPECT_TRUE(block.objectName().isEmpty());
    }
}

TEST(FailBlock, EachPressHandsItsActionOnce)
{
    QList<Trouble::Action> handed;
    // The handler writes to handed by reference, so the list is declared first and outlives the
    // block.
    FailBlock block({ItemTrouble::Kind::unreadable, QStringLiteral("x.jpg"), QString()},
                    [&](Trouble::Action a) { handed << a; });
    block.resize(900, block.heightForWidth(900));
    block.show();
    EXPECT_TRUE(handed.isEmpty());
    for (NoticeButton* button : block.actionButtons())
        QTest::mouseClick(button, Qt::LeftButton);
    // One click on each of three buttons gives exactly three entries, in button order. A repeated
    // or dropped call would change the list.
    EXPECT_EQ(handed, (QList<Trouble::Action>{Trouble::Action::tryAgain, Trouble::Action::removeFromQueue,
                                              Trouble::Action::showInFinder}));
}

TEST(FailBlock, ExplanationWrapsWithin460AndTheHeadlineIsNeverCut)
{
    // Mixes a 40-letter word that offers no space to break at with a line break inside the reason.
    const QString longReason = QStringLiteral("The decoder stopped: ") + QString(40, QLatin1Char('w')) +
                               QStringLiteral(" and then the rest of a long\nreason that the decoder wrote out");
    const QString longName = QStringLiteral("a-very-long-file-name-from-a-camera-card-") + QString(30, QLatin1Char('n')) +
                             QStringLiteral(".tiff");
    FailBlock block({ItemTrouble::Kind::unreadable, longName, longReason}, {});
    block.resize(900, block.heightForWidth(900));
    EXPECT_GT(block.explanationLineCount(), 1);
    EXPECT_LE(block.explanationRect().width(), 460);
    EXPECT_EQ(block.explanationRect().left(), 24);

    const int oneWidth = block.heightForWidth(900);
    // At 420 the room between the paddings is 420 - 2 * 24 = 372, less than the 460 limit on the
    // explanation, so the padding now sets the width and the block must become taller.
    block.resize(420, block.heightForWidth(420));
    EXPECT_GT(block.headlineLineCount(), 1);
    EXPECT_GT(block.height(), oneWidth);
    // Nothing spills past the padding.
    EXPECT_LE(block.headlineRect().right(), 420 - 24 + 0.5);
    EXPECT_LE(block.explanationRect().right(), 420 - 24 + 0.5);
    EXPECT_LE(block.actionButtons().first()->geometry().bottom(), block.height() - 24);
}

TEST(FailBlock, DotIsTheDarkDangerInBothSchemes)
{
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        FailBlock block({ItemTrouble::Kind::missing, QStringLiteral("s.jpg"), QString()}, {});
        block.resize(900, block.heightForWidth(900));
        const QImage picture = NoticeTestKit::drawn(block, scheme, Qt::black);
        const QRectF dot = block.dotRect();
        EXPECT_EQ(dot.size(), QSizeF(12, 12));
        EXPECT_EQ(dot.left(), 24);
        // Sampled at the centre, 24 + 6 = 30 points from the left, where the dot's smoothed edge
        // cannot tint the pixel.
        EXPECT_EQ(NoticeTestKit::at(picture, dot.center()).name(), QStringLiteral("#ff453a"));
    }
}

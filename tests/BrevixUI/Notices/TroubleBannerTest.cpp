/*
 * Builds banners from each kind of Trouble and checks their words, callbacks, geometry, painted
 * colours and spoken announcement, then the hover fill of the button they share with fail blocks.
 * A banner takes an action handler and a close handler; whether the second is set decides if there
 * is a close button. Announcements go through a recorder shared by the whole process, which a
 * small guard swaps in and puts back. Colours are read from a picture drawn over a transparent
 * ground, so the alpha of the card and its shadow can be measured too.
 */
#include "BrevixUI/Notices/NoticeAnnouncer.h"
#include "BrevixUI/Notices/NoticeButton.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Notices/TroubleBanner.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "NoticeTestKit.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Lists the action buttons in the banner's order. The close button is not among them, which the
// expected lists rely on.
QStringList captions(const TroubleBanner& banner)
{
    QStringList out;
    for (const NoticeButton* button : banner.actionButtons())
        out << button->text();
    return out;
}

// Collects announcements for as long as it lives and restores the earlier recorder when it goes.
// The installed function holds this object's address, so a Recording must not be copied or moved,
// and nested ones must end in reverse order.
struct Recording
{
    QStringList said;
    NoticeAnnouncer::Recorder previous;
    Recording() { previous = NoticeAnnouncer::setRecorder([this](const QString& s) { said << s; }); }
    ~Recording() { NoticeAnnouncer::setRecorder(previous); }
};

}

TEST(TroubleBanner, ShowsEachTroubleWithItsHeadlineExplanationAndButtons)
{
    const QStringList folderButtons{QStringLiteral("Choose another folder…"), QStringLiteral("Show in File Manager")};
    struct Case
    {
        Trouble trouble;
        QString headline;
        QString explanation;
        QStringList buttons;
    };
    // The counts choose the wording: with 0 of 10 saved the headline says the save failed, with 3
    // of 10 it says how far it got. A disk-full trouble without a size asks for “some space” in
    // place of “about 40 MB”. The buttons differ by trouble too: both folder troubles share one
    // pair, and a full disk offers only the rest.
    const QList<Case> cases{
        {Trouble::saveRefused(QStringLiteral("Exports"), 0, 10), QStringLiteral("Couldn’t save to “Exports”"),
         QStringLiteral("The app isn’t allowed to write there. Your originals are untouched."), folderButtons},
        {Trouble::saveRefused(QStringLiteral("Exports"), 3, 10),
         QStringLiteral("Saved 3 of 10, then “Exports” refused the rest"),
         QStringLiteral("The rest are still here, and your originals are untouched."), folderButtons},
        {Trouble::diskFull(7, 12, QStringLiteral("40 MB")), QStringLiteral("Ran out of disk space after 7 of 12"),
         QStringLiteral("The rest are still here. Free up about 40 MB to finish."), {QStringLiteral("Try the rest")}},
        {Trouble::diskFull(7, 12, std::nullopt), QStringLiteral("Ran out of disk space after 7 of 12"),
         QStringLiteral("The rest are still here. Free up some space to finish."), {QStringLiteral("Try the rest")}},
        {Trouble::destinationUnwritable(QStringLiteral("Out")), QStringLiteral("Can’t write to that folder"),
         QStringLiteral("“Out” is read-only. Nothing was saved."), folderButtons},
    };
    for (const Case& c : cases) {
        // An empty action handler is enough, as nothing is pressed; the close handler is set, so
        // these banners also have a close button.
        TroubleBanner banner(c.trouble, {}, [] {}, nullptr);
        EXPECT_EQ(banner.headline(), c.headline);
        EXPECT_EQ(banner.explanation(), c.explanation);
        EXPECT_EQ(captions(banner), c.buttons) << c.headline.toStdString();
        EXPECT_EQ(banner.accessibleName(), c.headline + QStringLiteral(". ") + c.explanation);
        EXPECT_EQ(ContractProbe::tagOf(&banner), QStringLiteral("trouble.banner"));
        // The probe's text is the headline alone, whereas the accessible name joins headline and
        // explanation with a full stop and a space.
        EXPECT_EQ(ContractProbe::textOf(&banner), c.headline);
    }
}

TEST(TroubleBanner, EachPressHandsItsActionOnceAndAppearingCallsNothing)
{
    QList<Trouble::Action> handed;
    int closes = 0;
    // Both handlers write to the locals above by reference, so those must outlive the banner.
    TroubleBanner banner(Trouble::saveRefused(QStringLiteral("Exports"), 3, 10),
                         [&](Trouble::Action a) { handed << a; }, [&] { ++closes; }, nullptr);
    banner.show();
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(closes, 0);

    // The second button is pressed before the first, so the result shows that each button carries
    // its own action and not merely the next one in a fixed sequence.
    QTest::mouseClick(banner.actionButtons().at(1), Qt::LeftButton);
    QTest::mouseClick(banner.actionButtons().at(0), Qt::LeftButton);
    EXPECT_EQ(handed, (QList<Trouble::Action>{Trouble::Action::showInFinder, Trouble::Action::chooseAnotherFolder}));
    QTest::mouseClick(banner.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    // Closing goes only to the close handler: the two actions already handed remain the whole
    // list.
    EXPECT_EQ(handed.size(), 2);
}

TEST(TroubleBanner, CloseButtonOnlyWithOnCloseAndTheTextThenReachesThePadding)
{
    const Trouble trouble = Trouble::diskFull(7, 12, QStringLiteral("40 MB"));
    TroubleBanner closable(trouble, {}, [] {}, nullptr);
    // An empty close handler is what leaves the close button out.
    TroubleBanner fixed(trouble, {}, {}, nullptr);

    ASSERT_NE(closable.closeButton(), nullptr);
    EXPECT_EQ(closable.closeButton()->accessibleName(), QStringLiteral("Close"));
    EXPECT_EQ(closable.closeButton()->size(), QSize(16, 16));
    ASSERT_NE(PointerCursor::of(closable.closeButton()), nullptr);
    EXPECT_EQ(PointerCursor::of(closable.closeButton())->cursor()->shape(), Qt::PointingHandCursor);
    EXPECT_EQ(fixed.closeButton(), nullptr);

    const QRect card = fixed.cardRect();
    EXPECT_EQ(card.width(), 480);
    // The edge is worked out as x plus width because QRect::right() is one less than that. The
    // text stops 12 short of it, so in a card 480 wide it ends 468 from the card's left.
    EXPECT_DOUBLE_EQ(fixed.headlineRect().right(), card.x() + card.width() - 12);
    EXPECT_DOUBLE_EQ(fixed.explanationRect().right(), card.x() + card.width() - 12);
    // With a close button the text gives up its 16 points and a gap of 8 as well: 12 + 16 + 8 =
    // 36, so it ends 444 from the card's left.
    EXPECT_DOUBLE_EQ(closable.headlineRect().right(), card.x() + card.width() - 12 - 16 - 8);
    // The action buttons carry no pointer of their own.
    EXPECT_EQ(PointerCursor::of(fixed.actionButtons().first()), nullptr);
}

TEST(TroubleBanner, LongOrHostileFolderNamesStayOnOneIsolatedLine)
{
    // A line break, a right-to-left override (U+202E) and 200 letters: each could spoil a single
    // line in its own way, by splitting it, reordering it or overflowing it.
    const QString folder = QStringLiteral("A\nB\u202E") + QString(200, QLatin1Char('x')) +
                           QStringLiteral(" end");
    TroubleBanner banner(Trouble::saveRefused(folder, 3, 10), {}, [] {}, nullptr);
    const QString drawn = banner.drawnHeadline();
    EXPECT_FALSE(drawn.contains(QLatin1Char('\n')));
    // U+2066 and U+2069 open and close a directional isolate, which keeps the override inside the
    // name from reordering anything outside the headline. The line break is drawn as a space,
    // while the override itself stays in the text.
    EXPECT_TRUE(drawn.startsWith(QStringLiteral("\u2066Saved 3 of 10, then “A B\u202E")));
    EXPECT_TRUE(drawn.endsWith(QStringLiteral(" end” refused the rest\u2069")));
    // The ellipsis falls in the middle of the headline, so both the count at the start and
    // “refused the rest” at the end survive the shortening.
    EXPECT_TRUE(drawn.contains(QChar(0x2026)));
    // The accessible text is the whole headline, unshortened.
    EXPECT_TRUE(banner.accessibleName().contains(QString(200, QLatin1Char('x'))));
}

TEST(TroubleBanner, RedAndShadowAreTheSameInBothSchemesAndPaintedByTheView)
{
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        TroubleBanner banner(Trouble::diskFull(7, 12, QStringLiteral("40 MB")), {}, [] {}, nullptr);
        // No ground colour is passed, so the picture starts transparent and what is read below the
        // card is the shadow's own alpha.
        const QImage picture = NoticeTestKit::drawn(banner, scheme);
        const QRect card = banner.cardRect();
        // Inside the card, right of the button, below the text.
        const QColor fill = NoticeTestKit::at(picture, QPointF(card.right() - 20, card.bottom() - 6));
        EXPECT_NEAR(fill.red(), 168, 1);
        EXPECT_NEAR(fill.green(), 46, 1);
        EXPECT_NEAR(fill.blue(), 38, 1);
        EXPECT_EQ(fill.alpha(), 255);
        // Below the card, the shadow: black, translucent.
        const QColor shade = NoticeTestKit::at(picture, QPointF(card.center().x(), card.bottom() + 3));
        EXPECT_GT(shade.alpha(), 40);
        EXPECT_LT(shade.alpha(), 128);
        // The shadow must come from the banner's own painting and not from a Qt graphics effect.
        EXPECT_EQ(banner.graphicsEffect(), nullptr);
    }
}

TEST(TroubleBanner, DrawsItsGlyphsFromTheSymbolTable)
{
    // Checks the glyphs by themselves: a null image would otherwise show up only as a blank spot
    // in the banner.
    for (const char* name : {"exclamationmark.triangle", "xmark"})
        EXPECT_FALSE(SymbolImage::make(QString::fromLatin1(name), 13, Tokens::FontWeight::semibold, Qt::white, 2).isNull())
            << name;
}

TEST(TroubleBanner, AnnouncesOnlyWhenItFirstAppears)
{
    // Declared before the banner so that it already listens during construction, and is still
    // there when the banner is destroyed.
    Recording recording;
    TroubleBanner banner(Trouble::diskFull(7, 12, QStringLiteral("40 MB")), {}, [] {}, nullptr);
    EXPECT_TRUE(recording.said.isEmpty());
    banner.show();
    banner.hide();
    // The second show adds nothing: the list below still holds a single sentence.
    banner.show();
    EXPECT_EQ(recording.said, QStringList{QStringLiteral(
                                  "Ran out of disk space after 7 of 12. The rest are still here. Free up about 40 MB "
                                  "to finish.")});
}

TEST(NoticeButton, HoverFillEasesAndIsImmediateUnderReducedMotion)
{
    // The motion setting is applied before the pointer enters, since that is the moment at which
    // the button either starts to ease or jumps.
    for (bool reduced : {false, true}) {
        NoticeButton button(QStringLiteral("Try again"), NoticeButtonStyle::failBlock(), nullptr);
        DesignEnvironment::setReduceMotion(&button, reduced);
        EXPECT_NEAR(button.fillColor().alphaF(), 0.1, 0.01);
        // Sent straight to the button, so the test does not depend on where the real pointer is.
        // sendEvent returns after delivery, so the state can be read at once.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&button, &enter);
        EXPECT_TRUE(button.isHovering());
        if (reduced) {
            EXPECT_DOUBLE_EQ(button.hoverAmount(), 1);
            EXPECT_NEAR(button.fillColor().alphaF(), 0.22, 0.01);
        } else {
            // Easing must have started but not finished here; qWaitFor then keeps the event loop
            // running until the amount is exactly 1, or fails after two seconds.
            EXPECT_LT(button.hoverAmount(), 1);
            EXPECT_TRUE(QTest::qWaitFor([&] { return button.hoverAmount() == 1; }, 2000));
        }
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        EXPECT_FALSE(button.isHovering());
    }
}

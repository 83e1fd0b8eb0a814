// A control's help, its ⓘ button and the panel it opens.
#include "BrevixUI/ControlHelp/ControlHelp.h"
#include "BrevixUI/ControlHelp/GuideLink.h"
#include "BrevixUI/ControlHelp/GuideSlug.h"
#include "BrevixUI/ControlHelp/InfoButton.h"
#include "BrevixUI/ControlHelp/InfoPanel.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "support/widgets/NoSilentControl.h"

// Equality compares what the help ends up holding, so the way it was built doesn't count: a
// QString and a plain literal with the same text are equal.
TEST(ControlHelp, TheThreeWaysToBuildOneAndEquality)
{
    // A bare literal fills both tip and full with the same text and leaves guide empty.
    const ControlHelp literal = "Keeps the picture's shape.";
    EXPECT_EQ(literal.tip, literal.full);
    EXPECT_FALSE(literal.guide);
    EXPECT_EQ(ControlHelp(QString("a")), ControlHelp("a"));

    // With no full text given, full falls back to the tip, so a reader of full gets a sentence
    // either way.
    const ControlHelp tipOnly("Smaller files.", std::nullopt);
    EXPECT_EQ(tipOnly.full, "Smaller files.");

    // These two differ in the guide alone, which is enough to make them unequal.
    const ControlHelp guided("tip", QString("full"), QString("quality"));
    const ControlHelp unguided("tip", QString("full"));
    EXPECT_NE(guided, unguided);
}

TEST(GuideSlug, CollapsesEverythingButLettersAndDigits)
{
    // Each run of other characters becomes one hyphen and none is left at either end: " / " gives
    // a single "-", the apostrophe in "picture's" splits the word, and text with no letter or
    // digit gives an empty slug.
    const QList<std::pair<QString, QString>> cases{
        {"Keep proportions", "keep-proportions"},
        {"Grid / list", "grid-list"},
        {"A picture's own settings", "a-picture-s-own-settings"},
        {"Size and crop", "size-and-crop"},
        {"  --Quality!  ", "quality"},
        {"?!/", ""},
        {"JPEG XL 2", "jpeg-xl-2"},
    };
    for (const auto& [text, slug] : cases)
        EXPECT_EQ(Guide::slug(text), slug) << text.toStdString();
}

TEST(InfoButton, NamedHintedAndIdentifiedFromItsLabelAndHelp)
{
    MemoryDefaultsStore store;
    QWidget host;
    // The object name is "info." plus the label's slug. The host owns the button as its parent, so
    // the test doesn't delete it.
    auto* button = new InfoButton("Keep proportions", ControlHelp("Keeps the shape."), std::nullopt, store, &host);
    EXPECT_EQ(button->objectName(), "info.keep-proportions");
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
    EXPECT_EQ(spoken->text(QAccessible::Name), "More about Keep proportions");
    EXPECT_EQ(spoken->text(QAccessible::Description), "Keeps the shape.");
    EXPECT_EQ(button->size(), QSize(16, 16));
    EXPECT_TRUE(noSilentControlHere(&host));
}

TEST(InfoButton, GlyphRestsQuietTurnsText1UnderThePointerAndAccentWhileOpen)
{
    MemoryDefaultsStore store;
    QWidget host;
    const Theme theme = BrevixTokens::theme(Tokens::blueAccent(), store, std::nullopt);
    DesignEnvironment::setDesignKitTheme(&host, theme);
    // The two buttons differ only in their surface: the first names none and follows the host, the
    // second is fixed to "card".
    auto* inRail = new InfoButton("Quality", ControlHelp("q"), std::nullopt, store, &host);
    auto* onCard = new InfoButton("Quality", ControlHelp("q"), QString("card"), store, &host);
    EXPECT_EQ(inRail->glyphColor(), theme.color("text3", true));
    EXPECT_EQ(onCard->glyphColor(), theme.color("text2", true));
    // Set after both buttons were built, so the first one has to pick up a later change of
    // surface: it moves from text3 to text2.
    RailInkSurface::set(&host, QString("card"));
    EXPECT_EQ(inRail->glyphColor(), theme.color("text2", true));

    // Hovering stays on through the click below, which shows that the open state's accent wins
    // over the pointer's text1.
    inRail->setHovering(true);
    EXPECT_EQ(inRail->glyphColor(), theme.color("text1", true));
    inRail->click();
    ASSERT_TRUE(inRail->isShowing());
    EXPECT_EQ(inRail->glyphColor(), theme.accentInk(true));
    inRail->click();
    EXPECT_FALSE(inRail->isShowing());
}

TEST(InfoButton, OpenTheGuideClosesThePopoverBeforeTheGuideOpens)
{
    MemoryDefaultsStore store;
    QWidget host;
    auto* button = new InfoButton("Quality", ControlHelp("tip", QString("The full sentence."), QString("quality")),
                                  std::nullopt, store, &host);
    QStringList opened;
    // Starts as true, so the false expected below can only come from the opener having run with
    // the popover already closed.
    bool wasShowingWhenOpened = true;
    // The opener is set for the whole process, not for this button, and it captures this test's
    // locals by reference. It has to be cleared before they go out of scope.
    GuideLink::setOpener([&](const QString& anchor) {
        opened.append(anchor);
        wasShowingWhenOpened = button->isShowing();
    });
    button->click();
    ASSERT_TRUE(button->panel());
    ASSERT_TRUE(button->panel()->guideLink());
    button->panel()->guideLink()->click();
    EXPECT_EQ(opened, QStringList{"quality"});
    EXPECT_FALSE(wasShowingWhenOpened);
    EXPECT_FALSE(button->isShowing());
    // No event loop runs here, so objects waiting on deleteLater are deleted by hand while the
    // host and the opener's captures are still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    GuideLink::setOpener({});
}

TEST(InfoPanel, ASingleTextHelpShowsItsSentenceAndNoLink)
{
    MemoryDefaultsStore store;
    InfoPanel single(ControlHelp("Only this."), {}, {}, store);
    EXPECT_FALSE(single.guideLink());
    EXPECT_EQ(single.help().full, "Only this.");
    EXPECT_EQ(single.width(), 236);

    // The longer sentence and the link both add height, so at the same width this panel must be
    // more than 8 taller than the single-sentence one.
    InfoPanel guided(ControlHelp("t", QString("A sentence long enough to wrap onto a second line in the panel."),
                                 QString("names")),
                     {}, {}, store);
    ASSERT_TRUE(guided.guideLink());
    EXPECT_GT(guided.heightForWidth(236), single.heightForWidth(236) + 8);
}

// The strip on a real app model: what it shows for an empty and a full batch, Undo and Redo
// through the model's undo manager, "Clear all" and its undo, the popovers and their flags,
// the tags of the design contract and how the strip is read out.
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/Features/FeaturesTab.h"
#include "BrevixUI/Features/FeaturesWindow.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/TopBar/SearchField.h"
#include "BrevixUI/TopBar/SearchFieldPlan.h"
#include "BrevixUI/TopBar/StripButtons.h"
#include "BrevixUI/TopBar/TopBar.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "support/widgets/NoSilentControl.h"
#include "support/widgets/PaintCount.h"

#include "AppModelFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using TopBars::Control;

namespace {

// Gives each test a live model and a shown strip of 1281 by 52, the width for which the expected
// positions are worked out. A placeholder stands where the search field goes; the test of the text
// sizes builds a second strip with the real field.
class TopBarTest : public AppModelFixture
{
protected:
    // The model is declared before the strip that is built on it. Members are destroyed in reverse
    // order, so the strip goes first and never outlives its model.
    std::unique_ptr<AppModel> model = liveModel();
    // A plain pointer, because the strip becomes the field's parent and deletes it with itself.
    QWidget* field = TopBar::fieldPlaceholder();
    std::unique_ptr<TopBar> bar = std::make_unique<TopBar>(*model, *defaults, field);

    TopBarTest()
    {
        // The scheme is set explicitly so that the colours compared later do not depend on the
        // desktop the tests run on.
        DesignEnvironment::setColorScheme(bar.get(), ColorScheme::dark);
        bar->resize(1281, 52);
        bar->show();
    }

    // Sends a real mouse click to the control's middle, since a ring counts clicks only inside its
    // circle. The ASSERT leaves just this helper when the control is not shown: the calling test
    // is marked as failed but carries on.
    void click(Control control)
    {
        StripButton* button = bar->button(control);
        ASSERT_TRUE(button) << int(control);
        QTest::mouseClick(button, Qt::LeftButton, {}, QRect(QPoint(), button->size()).center());
    }

    // The strip's design-contract tags, with their texts, among its shown parts.
    QMap<QString, QString> tags() const
    {
        // The map is sorted by tag, so a test can compare it whole whatever order the children
        // come in. Two shown parts with the same tag would leave one entry, the later one.
        QMap<QString, QString> found;
        for (QWidget* w : bar->findChildren<QWidget*>())
            if (w->isVisibleTo(bar.get()) && w->objectName().startsWith(QLatin1String("toolbar.")))
                found.insert(ContractProbe::tagOf(w), ContractProbe::textOf(w));
        return found;
    }

    // Clearing and its undo need not have reached the snapshot when the click returns, so this
    // takes a fresh snapshot at each try and gives false when the wait runs out.
    bool batchHolds(qsizetype count)
    {
        return waitFor([&] { return model->snapshot().items.size() == count; });
    }
};

TEST_F(TopBarTest, AnEmptyBatchShowsTheHelpAndTheLockAtTheEndAndNothingToUndo)
{
    // A control that the strip does not show has no button at all, and button() gives null for it.
    // That is why this checks the pointer, while Help and Lock are checked for being visible.
    EXPECT_FALSE(bar->button(Control::clearAll));
    EXPECT_TRUE(bar->button(Control::help)->isVisible());
    EXPECT_TRUE(bar->button(Control::lock)->isVisible());
    EXPECT_EQ(tags(), (QMap<QString, QString>{{"toolbar.search", "Find a picture by name"},
                                              {"toolbar.wordmark", "Tessary"}}));
    StripButton* undo = bar->button(Control::undo);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->look(), (StripLook{QStringLiteral("text3"), 0.4, false, std::nullopt}));
    EXPECT_EQ(undo->accessibleName(), "Undo");
    // Had the click on the disabled button undone something, there would now be something to redo.
    click(Control::undo);
    EXPECT_FALSE(model->undoing().canRedo());
}

TEST_F(TopBarTest, UndoAndRedoGoToTheModelsUndoManagerAndSayWhatTheyUndo)
{
    const OutputFormat before = model->settings().format;
    // Picks a format that differs from the current one whatever the default is: webp becomes png,
    // and any other becomes webp. Setting the same format again would leave nothing to compare
    // after the undo.
    model->settingsEditing().setFormat(before == OutputFormat::webp ? OutputFormat::png : OutputFormat::webp);
    // The undo group is closed by hand before the refresh, so that the change is complete and the
    // strip can offer it right away.
    model->undoing().undoManager()->closeTurnGroup();
    bar->refreshNow();
    StripButton* undo = bar->button(Control::undo);
    ASSERT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->accessibleName(), "Undo Format");
    EXPECT_EQ(undo->look().labelToken, "text2");

    click(Control::undo);
    EXPECT_EQ(model->settings().format, before);
    bar->refreshNow();
    // The pointer was taken before the undo and the refresh, so the strip has to update its Undo
    // button in place; replacing it would leave this pointer stale.
    EXPECT_FALSE(undo->isEnabled());
    ASSERT_TRUE(bar->button(Control::redo)->isEnabled());
    EXPECT_EQ(bar->button(Control::redo)->accessibleName(), "Redo Format");
    click(Control::redo);
    EXPECT_NE(model->settings().format, before);
}

TEST_F(TopBarTest, ClearAllEmptiesTheBatchAtOnceAndUndoBringsEveryPictureBack)
{
    ASSERT_TRUE(runBatch(*model, pictures(3)));
    model->undoing().undoManager()->closeTurnGroup();
    bar->refreshNow();
    ASSERT_TRUE(bar->button(Control::clearAll));
    EXPECT_EQ(tags().value("toolbar.clear"), "Clear all");
    // The ids are noted in batch order before clearing. Comparing the lists afterwards shows that
    // the same items came back in the same order, which a count of three would not.
    QList<int> ids;
    for (const BatchItem& item : model->snapshot().items)
        ids.append(item.id);

    click(Control::clearAll);
    EXPECT_TRUE(dialogs->warnings.isEmpty()); // no question first
    ASSERT_TRUE(batchHolds(0));
    // There is no refreshNow() before this wait: the strip has to notice the emptied batch and
    // drop the button by itself. The wait at the end asks the same for its return.
    ASSERT_TRUE(waitFor([&] { return !bar->button(Control::clearAll); }));
    model->undoing().undoManager()->closeTurnGroup();
    bar->refreshNow();
    ASSERT_TRUE(bar->button(Control::undo)->isEnabled());
    EXPECT_EQ(bar->button(Control::undo)->accessibleName(), "Undo Clear All");

    click(Control::undo);
    ASSERT_TRUE(batchHolds(3));
    QList<int> back;
    for (const BatchItem& item : model->snapshot().items)
        back.append(item.id);
    EXPECT_EQ(back, ids);
    ASSERT_TRUE(waitFor([&] { return bar->button(Control::clearAll) != nullptr; }));
}

TEST_F(TopBarTest, PartsLieWhereTheStripsPlanPutsThem)
{
    ASSERT_TRUE(runBatch(*model, pictures(1)));
    bar->refreshNow();
    EXPECT_EQ(field->parentWidget(), bar.get());
    // The widget is 3 larger on each side than the field it draws: 310 - 3 = 307 across, 12 - 3 =
    // 9 down, and 360 + 6 by 28 + 6 in size.
    EXPECT_EQ(field->geometry(), QRect(307, 9, 366, 34));
    EXPECT_EQ(bar->wordmark()->x(), 88);
    // Counted from the right end: 1281 less a margin of 16 and a width of 24 is 1241. Help lies 12
    // further in, at 1241 - 12 - 24 = 1205.
    EXPECT_EQ(bar->button(Control::lock)->geometry(), QRect(1241, 14, 24, 24));
    EXPECT_EQ(bar->button(Control::help)->geometry(), QRect(1205, 14, 24, 24));
    // QRect::right() is the last column inside the rectangle, one less than the edge, hence the 1.
    // The edge is 12 before Help: 1205 - 12 = 1193.
    EXPECT_EQ(bar->button(Control::clearAll)->geometry().right() + 1, 1193);
    EXPECT_EQ(bar->height(), 52);
    // The row lies over the field, which nothing of it covers.
    for (Control c : {Control::undo, Control::redo, Control::clearAll, Control::help, Control::lock})
        EXPECT_FALSE(bar->button(c)->geometry().intersects(field->geometry()));
}

TEST_F(TopBarTest, ARefreshThatChangesNothingInTheStripPaintsNothing)
{
    ASSERT_TRUE(runBatch(*model, pictures(2)));
    bar->refreshNow();
    // The strip's first paints have to be over before the counter is attached, or they would be
    // counted against the refresh that must paint nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    QCoreApplication::processEvents();
    PaintCount counter{bar.get()};
    const QRect clearAll = bar->button(Control::clearAll)->geometry();

    bar->refreshNow();
    // A repaint asked for by the refresh would only be queued, so the events are run before the
    // count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(bar->button(Control::clearAll)->geometry(), clearAll);

    // "Clear all" goes with the pictures: the strip is laid out and painted again.
    model->pictures().clearAll();
    ASSERT_TRUE(batchHolds(0));
    bar->refreshNow();
    EXPECT_FALSE(bar->button(Control::clearAll));
    EXPECT_TRUE(waitFor([&] { return counter.paints > 0; }));
}

TEST_F(TopBarTest, EachPopoverHangsFromItsControlAndItsDismissalClearsItsFlag)
{
    click(Control::help);
    ASSERT_TRUE(bar->helpShown());
    auto* features = qobject_cast<FeaturesPopover*>(bar->helpPopover());
    ASSERT_TRUE(features);
    EXPECT_TRUE(features->isVisible());
    EXPECT_EQ(features->frame()->size(), QSize(560, 560));
    // The frame holds the catalogue itself, on its Features tab, with the first entry's row.
    FeaturesWindow* catalogue = features->catalogue();
    ASSERT_TRUE(catalogue);
    EXPECT_TRUE(features->frame()->isAncestorOf(catalogue));
    EXPECT_EQ(catalogue->tab(), FeaturesWindowTab::features);
    EXPECT_EQ(catalogue->size(), QSize(560, 560));
    EXPECT_TRUE(catalogue->searchField()->isVisible());
    // Stops the test here if the catalogue has no entries, because first() must not be called on
    // an empty list.
    ASSERT_FALSE(Feature::all().isEmpty());
    ASSERT_TRUE(catalogue->featuresTab());
    EXPECT_TRUE(catalogue->featuresTab()->row(Feature::all().first().id));
    EXPECT_TRUE(bar->button(Control::help)->isActive());
    // This is the outline of an active ring; at rest it would be "borderStrong".
    EXPECT_EQ(bar->button(Control::help)->look().ringToken, "text3");
    features->close(); // as a click elsewhere closes it
    // The popover was closed directly, not through the strip, so the strip must learn of it and
    // clear both its flag and the button's active state.
    EXPECT_FALSE(bar->helpShown());
    EXPECT_FALSE(bar->button(Control::help)->isActive());

    click(Control::lock);
    ASSERT_TRUE(bar->lockShown());
    auto* note = qobject_cast<LockPopover*>(bar->lockPopover());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->width(), 228 + 2 * 16);
    EXPECT_EQ(note->headlineLabel()->text(), "Your photos never leave your computer");
    EXPECT_EQ(note->detailLabel()->text(), "Your pictures never leave this computer.");
    // The strip's scheme, given explicitly: the dark table's inks.
    const ThemedColor dark = DesignEnvironment::values(bar.get()).colors();
    // The expected inks are read from the strip's own environment, so the check is that the note
    // follows the strip's scheme, and it holds when the values in the colour table change.
    EXPECT_EQ(note->headlineLabel()->palette().color(QPalette::WindowText), dark(QStringLiteral("text1")));
    EXPECT_EQ(note->detailLabel()->palette().color(QPalette::WindowText), dark(QStringLiteral("text2")));
    // Pressing the lock again closes the note.
    bar->setLockShown(false);
    EXPECT_FALSE(note->isVisible() && bar->lockPopover());
}

TEST_F(TopBarTest, NoControlShowsAHoverTipWhateverThePreferenceSays)
{
    // One picture is needed for "Clear all" to exist; without it the loop over the five controls
    // would stop at a missing button.
    ASSERT_TRUE(runBatch(*model, pictures(1)));
    bar->refreshNow();
    defaults->setBool(QStringLiteral("showsHoverLabels"), true);
    EXPECT_TRUE(noSilentControlHere(bar.get()));
    for (Control c : {Control::undo, Control::redo, Control::clearAll, Control::help, Control::lock}) {
        const Tip* tip = Tip::of(bar->button(c));
        ASSERT_TRUE(tip) << int(c);
        EXPECT_TRUE(tip->content().text.isEmpty());
        // A control without a tip must carry an exemption, so an empty text is a stated choice and
        // not an oversight.
        EXPECT_TRUE(tip->content().exemption);
        EXPECT_TRUE(bar->button(c)->accessibleDescription().isEmpty());
    }
}

TEST_F(TopBarTest, TheStripIsOneGroupWithoutTheWordmark)
{
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(bar.get());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), "Top of the window");
    QStringList names;
    for (int i = 0; i < group->childCount(); ++i) {
        // The wordmark is a widget in the strip, yet it must not turn up among the children that a
        // screen reader walks through.
        EXPECT_NE(group->child(i)->object(), bar->wordmark());
        names.append(group->child(i)->text(QAccessible::Name));
    }
    EXPECT_TRUE(names.contains("Where your pictures go"));
    EXPECT_TRUE(names.contains("Features and the Guide"));
    // Asked for directly, the wordmark still has an interface, so that one has to report itself as
    // invisible.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(bar->wordmark())->state().invisible);
}

}

TEST_F(TopBarTest, AtEveryTextSizeTheSearchTextFitsItsFieldAndTheFieldAndTheGlyphsKeepTheirGaps)
{
    // The real field in a window as narrow as the text size allows.
    auto* search = new SearchField(*model, *defaults);
    TopBar strip(*model, *defaults, search);
    for (const double percent : TextScale::steps) {
        SCOPED_TRACE(percent);
        // The override applies to the whole process and is taken back only after the loop. The
        // checks inside are EXPECTs, which do not leave the test, so the reset is reached even
        // when one fails; an ASSERT here would skip it and pass the scale on to later tests.
        TextScale::setHarnessOverride(percent);
        // The strip widens by as much as the rail grows beyond 300: a rail of 340 would give 1281
        // + 340 - 300 = 1321.
        strip.resize(1281 + BrevixTokens::Metrics::railWidthAt(percent) - 300, 52);
        strip.show();
        QCoreApplication::processEvents();
        const UIFont text = TextScale::appFont(SearchFieldPlan::textSize, Tokens::FontWeight::regular, false, *defaults);
        // The line edit is as tall as its text's line, centred in the field, and the whole
        // placeholder fits beside the magnifier and the funnel.
        QLineEdit* editor = search->editor();
        EXPECT_GE(editor->height(), int(text.height()));
        // A difference of 1 is allowed because the centres are whole pixels, and boxes of odd and
        // even height round differently.
        EXPECT_NEAR(editor->geometry().center().y(), search->rect().center().y(), 1);
        const QString placeholder = QString::fromLatin1(SearchFieldPlan::placeholder);
        EXPECT_GE(editor->width(), QFontMetrics(editor->font()).horizontalAdvance(placeholder));
        StripButton* undo = strip.button(Control::undo);
        StripButton* redo = strip.button(Control::redo);
        EXPECT_GE(search->x(), redo->geometry().right());
        // The glyph leaves 4 clear on each side inside its button: Undo and Redo keep a gap.
        const double glyph = TextScale::appFont(13, Tokens::FontWeight::medium, false, *defaults).pixelSize();
        // The space between the boxes plus the spare width inside them, half of it from each
        // button. With Undo at 154 and Redo at 182, both 24 wide, and a glyph of 13, that is 182 -
        // 177 - 1 = 4, plus 11, so 15 against the 8 required.
        EXPECT_GE(redo->x() - undo->geometry().right() - 1 + (undo->width() - glyph), 8);
    }
    TextScale::setHarnessOverride(std::nullopt);
}

// The editor's shell: what it shows for the batch and the edit, stepping through its pictures
// from the keyboard, Cancel and Done with their keys, the problem line, and the bar's buttons.
#include "WatermarkEditorFixture.h"

#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/Filmstrip/FilmstripView.h"
#include "BrevixUI/Look/ReadingOrder.h"
#include "BrevixUI/Notices/NoticeAnnouncer.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/WatermarkEditor/EditorBarButtonStyle.h"
#include "BrevixUI/WatermarkEditor/EditorProblemLine.h"
#include "BrevixUI/WatermarkEditor/WatermarkEditor.h"
#include "BrevixUI/WatermarkEditor/WatermarkEditorPlan.h"
#include "BrevixUI/WatermarkEditor/WatermarkEditorTopBar.h"
#include "BrevixUI/WatermarkEditor/WatermarkPanel.h"
#include "BrevixUI/WatermarkEditor/WatermarkStageColumn.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The main window's bare canvas lets go of the keyboard when a click reaches it.
class Canvas : public QWidget
{
protected:
    // A press that a child ignores travels up to its parents, so it ends here only when nothing on
    // the way accepted it. Clearing the focus then makes a stage that lets its clicks through show
    // up as lost keys.
    void mousePressEvent(QMouseEvent*) override
    {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
    }
};

QStringList names(const QList<BatchItem>& items)
{
    QStringList out;
    for (const BatchItem& item : items)
        out.append(item.fileName);
    return out;
}

}

using WatermarkEditorPlanTest = WatermarkEditorFixture;

TEST_F(WatermarkEditorPlanTest, AnEmptyBatchShowsTheNoticeAndTheSamplesFromTheFirst)
{
    // A model without an edit plans no editor, so everything checked below comes from
    // newWatermark.
    EXPECT_FALSE(planWatermarkEditor(*model).editing);
    model->watermarkEditing().newWatermark();
    const WatermarkEditorPlan plan = planWatermarkEditor(*model);
    EXPECT_TRUE(plan.editing);
    EXPECT_TRUE(plan.showsNotice);
    EXPECT_EQ(names(plan.photos), (QStringList{"Bright corner.jpg", "Dark corner.jpg"}));
    // The samples carry negative ids, so the first one is -1 and cannot be mistaken for the batch
    // pictures 1 and 2 used further down.
    EXPECT_EQ(plan.currentID, -1);
    EXPECT_TRUE(plan.showsStage);
}

TEST_F(WatermarkEditorPlanTest, AnIndexPastTheEndShowsTheLastAndNoPicturesShowTheMat)
{
    samples.append(editorPicture(-3, QStringLiteral("Third.jpg")));
    model->watermarkEditing().newWatermark();
    // Stepping back from index 0 wraps to 2, the third sample with id -3. Shortening the list
    // afterwards does not touch the stored index, so the plan has to bring it into range: 2 in a
    // list of two shows the second sample, id -2.
    model->watermarkEditing().stepEditingPhoto(-1);
    EXPECT_EQ(planWatermarkEditor(*model).currentID, -3);
    samples.removeLast();
    EXPECT_EQ(planWatermarkEditor(*model).currentID, -2);
    // With nothing left to clamp to, the plan has no current id at all instead of an index into an
    // empty list.
    samples.clear();
    const WatermarkEditorPlan plan = planWatermarkEditor(*model);
    EXPECT_FALSE(plan.showsStage);
    EXPECT_EQ(plan.currentID, std::nullopt);
    EXPECT_TRUE(plan.photos.isEmpty());
}

TEST_F(WatermarkEditorPlanTest, ABatchReplacesTheSamplesAndTheNotice)
{
    // Replaces the empty model from SetUp. This comes before newWatermark because an edit belongs
    // to the model it was started on.
    makeModel({editorPicture(1, QStringLiteral("a.jpg")), editorPicture(2, QStringLiteral("b.jpg"))});
    model->watermarkEditing().newWatermark();
    const WatermarkEditorPlan plan = planWatermarkEditor(*model);
    EXPECT_FALSE(plan.showsNotice);
    EXPECT_EQ(names(plan.photos), (QStringList{"a.jpg", "b.jpg"}));
}

TEST(WatermarkEditorKicker, TheNameAfterADotAsOnePlainLine)
{
    // An empty name still gives the dot and its space; only a name that repeats the title gives an
    // empty kicker.
    EXPECT_EQ(watermarkEditorKicker(QString()), "· ");
    EXPECT_EQ(watermarkEditorKicker(QStringLiteral("Studio")), "· Studio");
    // The newline and the tab each become one space, and the tags stay as typed characters, so a
    // name can neither break the line nor be formatted as markup.
    EXPECT_EQ(watermarkEditorKicker(QStringLiteral("Two\nlines\tand <b>tags</b>")), "· Two lines and <b>tags</b>");
}

using WatermarkEditorView = WatermarkEditorFixture;

TEST_F(WatermarkEditorView, LeftAndRightStepAndWrapUnlessAFieldHasTheKeys)
{
    model->watermarkEditing().newWatermark();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* editor = themed(new WatermarkEditor(*model, thumbnails, false, &window));
    layout->addWidget(field);
    layout->addWidget(editor);
    window.resize(1000, 700);
    window.show();
    // Focus and visibility are checked below, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WatermarkStageColumn* column = editor->stageColumn();
    // The editor holds the keys itself as it comes on screen; its arrows step as the stage's do.
    EXPECT_TRUE(editor->hasFocus());

    // With two samples, Left from index 0 wraps to 1 and Right from 1 wraps back to 0. The same
    // pair is then sent to the stage column, which has to step the same index in the same
    // direction and by one picture only, not once for itself and once more for the editor around
    // it.
    QTest::keyClick(editor, Qt::Key_Left);
    EXPECT_EQ(model->editingWatermark()->photoIndex, 1);
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_EQ(model->editingWatermark()->photoIndex, 0);
    QTest::keyClick(column, Qt::Key_Left);
    EXPECT_EQ(model->editingWatermark()->photoIndex, 1);
    QTest::keyClick(column, Qt::Key_Right);
    EXPECT_EQ(model->editingWatermark()->photoIndex, 0);
    // Brings the views up to the model at once, so the strip can be compared with index 0, which
    // is the sample with id -1.
    editor->refreshNow();
    EXPECT_EQ(column->filmstrip()->currentID(), -1);
    EXPECT_EQ(column->filmstrip()->items().size(), 2);
    // The strip of the pictures the mark is tried on grows with the text.
    EXPECT_TRUE(column->filmstrip()->tilesFollowText());
    EXPECT_TRUE(column->notice()->isVisible());
    EXPECT_EQ(column->noticeText()->text(), "Two sample pictures, because the batch is empty");

    // A field with the keys needs Left for its text cursor, so the index has to stay at the 0 it
    // was left at.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(model->editingWatermark()->photoIndex, 0);
}

// A window that walks by Tab in reading order, as the main window does.
class ReadingWindow : public QWidget
{
protected:
    // The reading order gets the first try. Qt's own focus chain is used only when moveFocus
    // reports that it did not move.
    bool focusNextPrevChild(bool next) override { return ReadingOrder::moveFocus(this, next) || QWidget::focusNextPrevChild(next); }
};

// Opened, the first Tab reaches the top bar's Cancel, then Done, then the stage; Backtab from the
// opening reaches the panel's last control. The keys opening on the stage (a stop in the middle)
// put the top bar last.
TEST_F(WatermarkEditorView, OpenedTheFirstTabReachesTheTopBarAndBacktabThePanelsEnd)
{
    model->watermarkEditing().newWatermark();
    // Each direction gets a new window, because both are measured from the focus an editor has
    // just after opening. Going on in the same window would start the second walk wherever the
    // first one ended.
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "Tab" : "Backtab");
        ReadingWindow window;
        auto* layout = new QVBoxLayout(&window);
        auto* editor = themed(new WatermarkEditor(*model, thumbnails, true, &window));
        layout->addWidget(editor);
        window.resize(1200, 800);
        window.show();
        // Waits for activation and not only for exposure: QApplication::focusWidget() answers for
        // the active window, so without it the checks below would have no focus to read.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(editor->hasFocus());
        const QList<QWidget*> stops = ReadingOrder::tabStops(&window);
        // Cancel, Done and the stage take three stops, so there must be a fourth for the panel's
        // last control to be a stop of its own.
        ASSERT_GT(stops.size(), 3);
        QTest::keyClick(editor, forward ? Qt::Key_Tab : Qt::Key_Backtab);
        if (forward) {
            EXPECT_EQ(QApplication::focusWidget(), editor->topBar()->cancelButton());
            // Each further Tab goes to whichever widget now has the focus, as a real key press
            // would, so a wrong stop also spoils the checks after it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), editor->topBar()->doneButton());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), editor->stageColumn());
        } else {
            // Backtab from the opening wraps round to the end of the reading order, and that end
            // has to lie inside the panel.
            EXPECT_EQ(QApplication::focusWidget(), stops.last());
            EXPECT_TRUE(editor->panel()->isAncestorOf(stops.last()));
        }
    }
}

TEST_F(WatermarkEditorView, AClickAnywhereOnTheStageTakesTheKeysFromAField)
{
    model->watermarkEditing().newWatermark();
    // The window is a Canvas so that a click the stage fails to accept clears the focus, which the
    // check after the click then notices.
    Canvas window;
    auto* layout = new QHBoxLayout(&window);
    auto* editor = themed(new WatermarkEditor(*model, thumbnails, false, &window));
    auto* field = new QLineEdit(&window);
    layout->addWidget(editor);
    layout->addWidget(field);
    window.resize(1100, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    WatermarkStageColumn* column = editor->stageColumn();
    QWidget* stage = column->stage();
    // The mat's corner around the picture, and the picture in the middle.
    for (const QPoint at : {QPoint(4, 4), stage->rect().center()}) {
        SCOPED_TRACE(at.x());
        // The field gets the keys back in each round; otherwise the second click would find them
        // already on the column and prove nothing.
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(field->hasFocus());
        // childAt gives null where the stage has no child, and the stage itself is then clicked.
        // The point is given in the stage's coordinates, so mapFrom turns it into those of the
        // widget that receives the click.
        QWidget* under = stage->childAt(at) ? stage->childAt(at) : stage;
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(stage, at));
        ASSERT_TRUE(column->hasFocus());
        // The second round starts from the index the first one left, so the step is compared with
        // the value just before the key and not with a fixed number: 0 goes to 1, then 1 wraps to
        // 0.
        const int before = model->editingWatermark()->photoIndex;
        QTest::keyClick(column, Qt::Key_Right);
        EXPECT_NE(model->editingWatermark()->photoIndex, before);
    }
}

TEST_F(WatermarkEditorView, WithoutPicturesTheMatStandsInForTheStage)
{
    model->watermarkEditing().newWatermark();
    WatermarkEditor editor(*model, thumbnails, false);
    editor.resize(1000, 700);
    editor.show();
    // The stage and the mat take turns. Both are checked with samples first, so that the swap
    // after the list is emptied is seen to come from the empty list.
    EXPECT_TRUE(editor.stageColumn()->stage()->isVisible());
    EXPECT_FALSE(editor.stageColumn()->mat()->isVisible());
    samples.clear();
    model->watermarkEditing().stepEditingPhoto(1); // any change of the edit reads the pictures again
    model->watermarkEditing().setEditingName(QStringLiteral("x"));
    // The samples are emptied behind the model's back, so the editor shows the change only after
    // this refresh, once the edit itself has changed.
    editor.refreshNow();
    EXPECT_TRUE(editor.stageColumn()->mat()->isVisible());
    EXPECT_FALSE(editor.stageColumn()->stage()->isVisible());
    EXPECT_TRUE(editor.stageColumn()->filmstrip()->items().isEmpty());
}

TEST(WatermarkEditorPlan, TheKickerNamesTheMarkUnlessTheNameOnlyRepeatsTheTitle)
{
    // The name is compared without its outer spaces, so " Watermark " counts as the title's own
    // word and gives nothing. "Watermark 2" says more than the title and is kept whole.
    const struct
    {
        QString name;
        QString kicker;
    } cases[] = {{"Studio", "· Studio"}, {"Watermark", ""}, {" Watermark ", ""}, {"Watermark 2", "· Watermark 2"},
                 {"Two\nlines", "· Two lines"}};
    for (const auto& c : cases)
        EXPECT_EQ(watermarkEditorKicker(c.name), c.kicker) << c.name.toStdString();
}

TEST_F(WatermarkEditorView, TheBarsWidthsAndHeightsAtTwiceThePixels)
{
    model->watermarkEditing().newWatermark();
    EXPECT_TRUE(planWatermarkEditor(*model).kicker.isEmpty()); // "Watermark", the title's own word
    // The default name gives an empty kicker, so the edit gets another name before the bar's
    // kicker is read.
    model->watermarkEditing().setEditingName(QStringLiteral("Studio"));
    WatermarkEditor editor(*model, thumbnails, false);
    themed(&editor);
    editor.resize(1200, 800);
    editor.show();
    editor.refreshNow();
    QTest::qWait(50); // the layouts' pending requests
    EXPECT_EQ(editor.accessibleName(), "Watermark editor");
    EXPECT_EQ(editor.topBar()->height(), 52);
    EXPECT_EQ(editor.panel()->width(), 300);
    EXPECT_EQ(editor.topBar()->kicker()->text(), "· Studio");
    EXPECT_EQ(editor.topBar()->kicker()->objectName(), "editor.watermark.kicker");
    // The pixmap has 2400 by 1600 pixels at a ratio of 2, so the editor still draws in its own
    // 1200 by 800 units.
    QPixmap twice(editor.size() * 2);
    twice.setDevicePixelRatio(2);
    editor.render(&twice);
    EXPECT_EQ(twice.width(), 2400);
    // The bar's bottom line in "border" and the panel's width at 2x.
    const QImage image = twice.toImage();
    // The bar is 52 high and fills the pixel rows 0 to 103 at 2x. Row 103 is therefore its last
    // one, where the line is, and row 90 is plain bar above it. A change of the bar's height has
    // to move both numbers.
    EXPECT_NE(image.pixel(200, 103), image.pixel(200, 90));
    EXPECT_EQ(editor.panel()->width() * 2, 600);
#ifdef TESSARY_PROOF_FOLDER
    // The picture is written only in a build that defines the folder. The macro must be a string
    // literal, because it is joined to the file name at compile time.
    QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
    image.save(QStringLiteral(TESSARY_PROOF_FOLDER "/watermark-editor-shell.png"));
#endif
}

using WatermarkEditorBar = WatermarkEditorFixture;

TEST_F(WatermarkEditorBar, CancelDropsTheEditTheProblemAndThePreview)
{
    model->watermarkEditing().newWatermark();
    // The problem and the font preview are set by hand so that Cancel has all three things to
    // drop; a missing one would make its check pass without any work done.
    model->watermarkEditing().setWatermarkProblem(
            AppModel::WatermarkProblem::name(QStringLiteral("A watermark needs a name.")));
    model->watermarkEditing().setEditorFontPreview(QStringLiteral("Georgia"));
    WatermarkEditorTopBar bar(*model);
    QTest::mouseClick(bar.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(model->editingWatermark());
    EXPECT_FALSE(model->watermarkEditing().watermarkProblem());
    EXPECT_FALSE(model->watermarkEditing().editorFontPreview());
}

TEST_F(WatermarkEditorBar, EscapeCancelsAndCtrlReturnInAFieldPressesDone)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new WatermarkEditorTopBar(*model, &window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(bar);
    layout->addWidget(field);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The keys below are sent to the field and not to the bar, because the bar has to answer them
    // while the user is typing elsewhere in the window.
    field->setFocus();
    QApplication::setActiveWindow(&window);

    model->watermarkEditing().newWatermark();
    // The edit is read as a copy, changed and written back whole. The mark gets some text and the
    // name is emptied, so the name is the only thing Done can object to.
    std::optional<WatermarkEditing> editing = model->editingWatermark();
    editing->mark.text = QStringLiteral("© Studio");
    editing->name.clear();
    model->setEditingWatermark(editing);
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(model->watermarkEditing().watermarkProblem());
    EXPECT_EQ(model->watermarkEditing().watermarkProblem()->message, "A watermark needs a name.");
    // A refused Done keeps the edit open, with the problem beside it, so nothing typed is lost.
    EXPECT_TRUE(model->editingWatermark());

    // Escape starts from the refused state, so it has to clear the problem along with the edit.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(model->editingWatermark());
    EXPECT_FALSE(model->watermarkEditing().watermarkProblem());
}

TEST_F(WatermarkEditorBar, ButtonsAreNeverDisabledAndSayWhatTheyDoInWords)
{
    WatermarkEditorTopBar bar(*model);
    // No edit is open here, and both buttons still have to be enabled.
    for (EditorBarButton* button : {bar.cancelButton(), bar.doneButton()}) {
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->sizeHint().height(), 32);
        EXPECT_EQ(Tip::of(button)->content().exemption, QString::fromLatin1(EditorBarButtonStyle::exemption));
        // Tab reaches the button but a click does not move the focus to it, so a field keeps the
        // keys when the button is clicked.
        EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
    }
    EXPECT_EQ(bar.cancelButton()->objectName(), "editor.watermark.cancel");
    EXPECT_EQ(bar.doneButton()->objectName(), "editor.watermark.done");
    EXPECT_EQ(bar.doneButton()->style().weight, Tokens::FontWeight::semibold);
    EXPECT_FALSE(bar.kicker()->isVisible());
}

TEST_F(WatermarkEditorBar, PressedFillsAt85AndDisabledDrawsAt62)
{
    EditorBarButton button(QStringLiteral("Done"), EditorBarButtonStyle::brand(), {}, *store);
    themed(&button);
    // The two opacities are separate values: fillOpacity follows the press and opacity follows the
    // enabled state. The check that opacity is still 1 while the button is down keeps them from
    // being merged.
    EXPECT_EQ(button.fillOpacity(), 1);
    button.setDown(true);
    EXPECT_EQ(button.fillOpacity(), 0.85);
    EXPECT_EQ(button.opacity(), 1);
    button.setEnabled(false);
    EXPECT_EQ(button.opacity(), 0.62);
    EXPECT_NE(button.fillColor(), button.inkColor());
}

using EditorProblemLineTest = WatermarkEditorFixture;

TEST_F(EditorProblemLineTest, KeepsItsHeightEmptyAndAnnouncesOnlyANewProblem)
{
    QStringList said;
    // The recorder is shared by the whole program and this one holds a reference to the local
    // list, so it has to be taken away again before the test returns.
    NoticeAnnouncer::setRecorder([&](const QString& sentence) { said.append(sentence); });
    EditorProblemLine line(QStringLiteral("You already have one with this name."), *store);
    line.show();
    // Measured while the line has words, and compared later with the empty line and with another
    // sentence. An equal height each time means that a problem coming or going does not move what
    // lies below it.
    const int height = line.sizeHint().height();
    EXPECT_TRUE(said.isEmpty()); // shown first: not announced
    EXPECT_EQ(line.accessibleName(), "You already have one with this name.");

    line.setText(std::nullopt);
    EXPECT_EQ(line.sizeHint().height(), height);
    EXPECT_TRUE(said.isEmpty());
    // The empty line keeps its room on screen, but accessibility tools have to be told it is
    // invisible, or they would offer a line without words.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&line)->state().invisible);

    // The second call passes the words already shown and must stay silent, so the list ends with
    // one sentence and not two.
    line.setText(QStringLiteral("A watermark needs a name."));
    line.setText(QStringLiteral("A watermark needs a name."));
    EXPECT_EQ(said, QStringList{"A watermark needs a name."});
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&line)->state().invisible);
    EXPECT_EQ(line.sizeHint().height(), height);
    NoticeAnnouncer::setRecorder({});
}

TEST_F(EditorProblemLineTest, AManyLinedMessageIsOneParagraphShownWhole)
{
    const QString words = QStringLiteral("A name from\nan imported preset that runs on and on and on and on");
    EditorProblemLine line(words, *store);
    EXPECT_FALSE(line.text()->contains('\n'));
    // The lines are those the message would break into at a width of 150. Joined with spaces they
    // have to give back the message, with its newline turned into a space, which shows that
    // wrapping drops no word.
    const QStringList shown = line.shownLines(150);
    EXPECT_GT(shown.size(), 1);
    EXPECT_EQ(shown.join(' '), QString(words).replace('\n', ' '));
    // The character is the ellipsis, so the message may not be cut short to fit.
    EXPECT_FALSE(shown.join(QString()).contains(QChar(0x2026)));
    // The height depends on the width offered, so a layout has to ask for it again when the width
    // changes.
    EXPECT_GT(line.heightForWidth(150), line.heightForWidth(2000));
}

/*
 * Runs a MainWindow over an AppModel and checks what reaches the screen, the model and the
 * rendered pixels. The fixture builds both on a settings store in memory and catches chosen and
 * dropped files in lists. In one direction a test changes the model, calls refreshNow or lets
 * events run so that the window follows, and then looks at the window's parts. In the other it
 * sends clicks, keys and drags and reads the model or the lists. Separate tests take the stage's
 * drop handler and the drop highlight without a window, and render the window's registered scenes
 * to images.
 */
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/MainWindow/DropTarget.h"
#include "BrevixUI/MainWindow/MainWindow.h"
#include "BrevixUI/MainWindow/MainWindowStage.h"
#include "BrevixUI/MainWindow/UndoNoticeTimer.h"
#include "BrevixUI/Look/SpringCurve.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Look/ViewTransition.h"
#include "BrevixUI/MainWindow/NoticeMotions.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "BrevixUI/Snapshot/SceneGroups.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Undo/UndoManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Answers at once with a list set by the test, where a dialog would wait for the user, and counts
// how often it was asked. An empty answer plays a cancelled dialog.
class RecordingChooser : public ImageFileChooser
{
public:
    QList<QUrl> chooseImages(QWidget*) override
    {
        ++opened;
        return answer;
    }
    QList<QUrl> answer;
    int opened = 0;
};

QList<QUrl> files(std::initializer_list<const char*> paths)
{
    QList<QUrl> urls;
    for (const char* path : paths)
        urls.append(QUrl::fromLocalFile(QString::fromUtf8(path)));
    return urls;
}

// A drop motion that only records what it was told.
class RecordingMotion : public DropMotionSlot
{
public:
    using DropMotionSlot::DropMotionSlot;
    void setState(DropMotion motion, bool active) override
    {
        DropMotionSlot::setState(motion, active);
        told.append({motion, active});
    }
    // Every call is kept in order, so a test can check that a motion and its active flag arrived
    // together in one call.
    QList<std::pair<DropMotion, bool>> told;
};

// Holds the store, the model and the window for one test. The members are declared in the order
// they depend on each other, so the window is destroyed before the model and the store it refers
// to.
class MainWindowTest : public ::testing::Test
{
protected:
    void make(const QList<BatchItem>& items, MainWindowSlots regions = MainWindowSlots::placeholders())
    {
        // A test may call make a second time. The old window must go first, because it still
        // refers to the model that is replaced below.
        window.reset();
        AppModelServices services;
        services.defaults = store;
        model = std::make_unique<AppModel>(items, CompressionSettings(), QList<CustomPreset>(), nullptr,
                                           QList<SavedWatermark>(), false, services);
        window = std::make_unique<MainWindow>(*model, *store, true, chooser, std::move(regions));
        // Each call adds one entry holding its whole list, so the size of added counts calls and
        // not files.
        window->setAddFiles([this](const QList<QUrl>& urls) { added.append(urls); });
        // The width is 980 for the stage side, 1 for the rule and 300 for the rail.
        window->resize(1281, 960);
    }

    // Sends a drag of `data` over the stage and, when `drop`, lets it go; answers whether the
    // stage took the drag.
    // `taken` receives the action the stage answered with.
    bool drag(const QMimeData& data, bool drop, Qt::DropActions offered = Qt::CopyAction,
              Qt::DropAction* taken = nullptr)
    {
        MainWindowStage& stage = window->stage();
        const QPoint at = stage.rect().center();
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&stage, &enter);
        if (taken)
            *taken = enter.dropAction();
        if (!drop)
            return enter.isAccepted();
        // The drop is sent whatever the enter answered, so that tests can also see refused data
        // being turned down when it is let go.
        QDropEvent dropped(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&stage, &dropped);
        // A refused drop may still carry the action that was proposed for it, so it is reported as
        // IgnoreAction.
        if (taken)
            *taken = dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
        return dropped.isAccepted();
    }

    std::shared_ptr<DefaultsStore> store = std::make_shared<MemoryDefaultsStore>();
    std::shared_ptr<RecordingChooser> chooser = std::make_shared<RecordingChooser>();
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindow> window;
    QList<QList<QUrl>> added;

    // The pictures of moves now playing over the stage.
    QList<ViewTransitionLayer*> layers() const { return window->stage().findChildren<ViewTransitionLayer*>(); }
    // Runs the event loop until no layer is left over the stage, for at most five seconds; false
    // means one was still there at the end. Tests wait for this before they count the layers of
    // the next change.
    bool settled() const
    {
        return QTest::qWaitFor([this] { return layers().isEmpty(); }, 5000);
    }
};

TEST_F(MainWindowTest, AnEmptyBatchInvitesAndItsButtonOpensTheChooser)
{
    make({});
    DropTarget* target = window->dropTarget();
    ASSERT_NE(target, nullptr);
    // The window is never shown in this test, so isVisible would be false for all its parts.
    // isVisibleTo asks whether a part would show if the window did.
    EXPECT_FALSE(window->filmstrip()->isVisibleTo(window.get()));
    EXPECT_TRUE(window->rail()->isVisibleTo(window.get()));
    EXPECT_EQ(window->rail()->width(), 300);

    chooser->answer = files({"/p/one.jpg", "/p/two.png"});
    QTest::mouseClick(target->button(), Qt::LeftButton);
    EXPECT_EQ(chooser->opened, 1);
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0], chooser->answer);
    EXPECT_FALSE(window->importerShown());

    // Cancelled (or failed): nothing is added.
    chooser->answer.clear();
    QTest::mouseClick(target->button(), Qt::LeftButton);
    EXPECT_EQ(chooser->opened, 2);
    EXPECT_EQ(added.size(), 1);
}

TEST_F(MainWindowTest, ARunningBatchSwitchesBetweenTheInvitationAndTheGridAtOnce)
{
    // Its other snapshots are followed at the batch views' pace; these two are not.
    make({});
    const auto running = [](QList<BatchItem> items) {
        BatchSnapshot snapshot;
        snapshot.items = std::move(items);
        snapshot.isProcessing = true;
        return snapshot;
    };
    model->setSnapshot(running({}));
    QTest::qWait(20); // the window has followed the run within its pace interval
    ASSERT_NE(window->dropTarget(), nullptr);

    model->setSnapshot(running(Snapshotter::samples()));
    // One pass over the pending events and no wait, so the test fails if the switch is held back
    // until the next pace interval.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->plan().stage, StageContent::grid);
    EXPECT_EQ(window->dropTarget(), nullptr);

    model->setSnapshot(running({}));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->plan().stage, StageContent::dropTarget);
    EXPECT_NE(window->dropTarget(), nullptr);
}

TEST_F(MainWindowTest, TheKeyboardLeavingTheEmptyWindowForTheFirstBatchRepaintsOnlyWhatChanged)
{
    // The empty window holds the keyboard; the first batch takes it to the batch view. Neither
    // move paints the window again: the rail beside the stage, unchanged, gets no paint.
    make({});
    // As in the application, the window lies inside a top-level window of its own.
    QWidget host;
    host.resize(window->size());
    window->setParent(&host);
    // The host would delete the window as its child, and the fixture's unique_ptr would then
    // delete it again. Declared after the host, this guard runs before the host is destroyed, also
    // when an ASSERT leaves the test early.
    const auto giveBack = qScopeGuard([this] { window->setParent(nullptr); });
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    window->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), window.get());

    struct PaintCount : QObject
    {
        // Counts paint events and returns false, so the rail still gets them.
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
        int paints = 0;
    } rail;
    // Installed only once the window is shown and has the keyboard, so the paints of its first
    // appearance should already be past.
    window->rail()->installEventFilter(&rail);
    BatchSnapshot snapshot;
    snapshot.items = Snapshotter::samples();
    snapshot.isProcessing = true;
    model->setSnapshot(snapshot);
    // Paints are delivered from the event loop, so the wait gives an unwanted one time to arrive
    // before the count is read.
    QTest::qWait(50);
    ASSERT_EQ(window->plan().stage, StageContent::grid);
    QWidget* batchView = window->stage().content();
    batchView->setFocus(Qt::OtherFocusReason);
    QTest::qWait(50);
    ASSERT_EQ(QApplication::focusWidget(), batchView);
    EXPECT_EQ(rail.paints, 0);

    window->setFocus(Qt::OtherFocusReason);
    QTest::qWait(50);
    ASSERT_EQ(QApplication::focusWidget(), window.get());
    EXPECT_EQ(rail.paints, 0);
}

TEST_F(MainWindowTest, DropsOfLocalFilesReachAddInOneCallAndOthersAreRefused)
{
    make({});
    QMimeData three;
    // The names are out of alphabetical order and one has a space, so the comparison with the
    // original URLs also covers order and spelling.
    three.setUrls(files({"/p/c.jpg", "/p/a b.jpg", "/p/b.heic"}));
    EXPECT_TRUE(drag(three, true));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0], three.urls());

    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/x.jpg")), QUrl(QStringLiteral("trash:/y.jpg"))});
    QMimeData text;
    text.setText(QStringLiteral("/p/c.jpg"));
    // Both are tried twice, as a drag that only enters and as one that is let go; neither may mark
    // the stage as targeted or add files.
    for (const QMimeData* refused : {&remote, &text}) {
        EXPECT_FALSE(drag(*refused, false));
        EXPECT_FALSE(window->stage().isTargeted());
        EXPECT_FALSE(drag(*refused, true));
    }
    EXPECT_EQ(added.size(), 1);
}

TEST_F(MainWindowTest, DropsAreTakenAsCopiesNeverAsMoves)
{
    make({});
    QMimeData one;
    one.setUrls(files({"/p/a.jpg"}));
    // A file manager proposes a move between folders: answering "move" would let it delete the
    // original. A source that offers no copy gets a link; one that offers only a move is refused.
    const struct
    {
        Qt::DropActions offered;
        Qt::DropAction taken;
    } cases[] = {{Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction},
                 {Qt::MoveAction | Qt::CopyAction, Qt::CopyAction},
                 {Qt::MoveAction | Qt::LinkAction, Qt::LinkAction},
                 {Qt::MoveAction, Qt::IgnoreAction}};
    for (const auto& c : cases) {
        Qt::DropAction entered = Qt::IgnoreAction;
        Qt::DropAction dropped = Qt::IgnoreAction;
        // The first drag only enters and the second also drops, because a source can read its
        // answer from either event.
        const bool accepted = drag(one, false, c.offered, &entered);
        EXPECT_EQ(accepted, c.taken != Qt::IgnoreAction) << int(c.offered);
        // The action of a refused enter is not compared, since only an accepted event's action
        // counts.
        if (accepted) {
            EXPECT_EQ(entered, c.taken) << int(c.offered);
        }
        EXPECT_EQ(drag(one, true, c.offered, &dropped), accepted);
        EXPECT_EQ(dropped, c.taken) << int(c.offered);
    }
    // Three of the four rows are accepted, and each adds files once, with its drop; the drags that
    // only entered add none.
    EXPECT_EQ(added.size(), 3);
}

TEST_F(MainWindowTest, ADropWhoseSourceHasGoneTakesTheFilesItsDragNamedOrSaysItWasRefused)
{
    // The source program ended the moment its drag returned: the drop's own data reads empty.
    make({});
    MainWindowStage& stage = window->stage();
    const QPoint at = stage.rect().center();
    QMimeData named;
    named.setUrls(files({"/p/a.jpg", "/p/b.jpg"}));
    // Names one file more than the enter did, so the result shows which list was kept: the three
    // files of the latest drag event that had any.
    QMimeData moved;
    moved.setUrls(files({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}));
    // Mime data without any content, as read from a source that has ended.
    QMimeData gone;
    QDragEnterEvent enter(at, Qt::CopyAction, &named, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&stage, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &moved, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&stage, &move);
    QDragMoveEvent emptied(at, Qt::CopyAction, &gone, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&stage, &emptied);
    EXPECT_TRUE(emptied.isAccepted()) << "the files named earlier still count";
    QDropEvent drop(at, Qt::CopyAction, &gone, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&stage, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0], moved.urls());
    // The files were added after all, so the user gets no message about a refusal.
    EXPECT_FALSE(model->notice());
}

// The stage's own drop handler, reached without the toolkit's drag bookkeeping.
struct HandledStage : MainWindowStage
{
    using MainWindowStage::dropEvent;
};

TEST(MainWindowStageDrop, ADropWithNothingToReadAndNothingKeptIsRefused)
{
    // A fresh stage has seen no drag, so it has no files kept from an earlier event to fall back
    // on.
    HandledStage stage;
    QSignalSpy refused(&stage, &MainWindowStage::dropRefused);
    QSignalSpy dropped(&stage, &MainWindowStage::dropped);
    QMimeData gone;
    QDropEvent nothing(QPointF(5, 5), Qt::CopyAction, &gone, Qt::LeftButton, Qt::NoModifier);
    stage.dropEvent(&nothing);
    EXPECT_FALSE(nothing.isAccepted());
    // The refusal is announced once by its own signal, and dropped stays silent, so a listener
    // never gets an empty list.
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(dropped.count(), 0);
}

TEST_F(MainWindowTest, ADropIsReadBeforeTheHoverStateClears)
{
    // Another program's drag may stop offering its data once the window has redrawn for the end
    // of the hover: the files must already be in hand by then.
    make({});
    QMimeData fleeting;
    fleeting.setUrls(files({"/p/a.jpg", "/p/b.jpg"}));
    // Copied before the drag, since the data will be empty by the time the result is compared.
    const QList<QUrl> expected = fleeting.urls();
    // The mime data is also the connection's context, so the connection ends with it and the
    // lambda cannot run on a destroyed object.
    QObject::connect(&window->stage(), &MainWindowStage::targetedChanged, &fleeting, [&fleeting](bool targeted) {
        if (!targeted)
            fleeting.clear();
    });
    EXPECT_TRUE(drag(fleeting, true));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0], expected);
}

TEST_F(MainWindowTest, TheTargetedFlagFollowsTheDrag)
{
    make({});
    QMimeData one;
    one.setUrls(files({"/p/a.jpg"}));
    // The drag enters and is not let go, so it counts as still under way until the leave event
    // below.
    drag(one, false);
    EXPECT_TRUE(window->dropTarget()->isTargeted());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&window->stage(), &leave);
    EXPECT_FALSE(window->dropTarget()->isTargeted());
    EXPECT_EQ(window->stage().dropHighlight(), nullptr); // never over an empty batch

    // Over a batch with pictures the highlight shows instead, and lets the pointer through.
    make(Snapshotter::samples());
    EXPECT_EQ(window->dropTarget(), nullptr);
    drag(one, false);
    QWidget* highlight = window->stage().dropHighlight();
    ASSERT_NE(highlight, nullptr);
    EXPECT_TRUE(highlight->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Letting go ends the hover just as leaving does, so the highlight must be gone.
    drag(one, true);
    EXPECT_EQ(window->stage().dropHighlight(), nullptr);
}

TEST_F(MainWindowTest, TheBannerMovesWithTheLayoutAndItsActionsGoToTheModel)
{
    // Stored before make, so the window starts in the list, where the banner belongs at the bottom
    // centre.
    store->setString("layout", "list");
    make(Snapshotter::samples());
    model->setTrouble(Trouble::destinationUnwritable(QStringLiteral("Out")));
    window->refreshNow();
    QWidget* banner = window->stage().troubleBanner();
    ASSERT_NE(banner, nullptr);
    const QRect stage = window->stage().rect();
    EXPECT_EQ(banner->geometry().center().x(), stage.center().x());
    EXPECT_EQ(banner->geometry().bottom(), stage.bottom() - 20);

    model->setPreviewItemID(Snapshotter::samples().first().id);
    // With a preview open the plan moves the banner to the trailing corner, even though the layout
    // is still the list. Its distance of 20 from the edge stays the same.
    window->refreshNow();
    EXPECT_EQ(window->stage().troubleBanner(), banner); // the same banner, moved
    EXPECT_EQ(banner->geometry().right(), stage.right() - 20);

    // "Choose Another Folder" is the model's trouble action (it clears the trouble), not a reveal.
    const QString word = Trouble::title(Trouble::Action::chooseAnotherFolder);
    QPushButton* button = nullptr;
    // The button is looked up by its title, which comes from the same function as the expected
    // word.
    for (QPushButton* candidate : banner->findChildren<QPushButton*>())
        if (candidate->text() == word)
            button = candidate;
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_FALSE(model->trouble());
    window->refreshNow();
    EXPECT_EQ(window->stage().troubleBanner(), nullptr);
}

TEST_F(MainWindowTest, EditingAWatermarkShowsTheEditorAloneAndClosingItGivesTheLayoutBack)
{
    make(Snapshotter::samples());
    // Kept to compare addresses afterwards: closing the editor must bring back the very same top
    // bar and stage content, not newly built ones.
    QWidget* topBar = window->topBar();
    QWidget* stageContent = window->stage().content();
    model->setEditingWatermark(WatermarkEditing{});
    window->refreshNow();
    ASSERT_NE(window->watermarkEditor(), nullptr);
    EXPECT_FALSE(window->topBar()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->rail()->isVisibleTo(window.get()));

    model->setEditingWatermark(std::nullopt);
    window->refreshNow();
    EXPECT_EQ(window->watermarkEditor(), nullptr);
    EXPECT_EQ(window->topBar(), topBar);
    EXPECT_TRUE(topBar->isVisibleTo(window.get()));
    EXPECT_TRUE(window->rail()->isVisibleTo(window.get()));
    EXPECT_EQ(window->stage().content(), stageContent);
}

TEST_F(MainWindowTest, EscapeAndTheEditorsCancelLeaveTheWatermarkEditorForTheBatch)
{
    make(Snapshotter::samples());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    struct Case
    {
        const char* name;
        std::function<void()> leave;
    };
    // The lambdas look things up when they run, not here, as the watermark editor they act on is
    // opened anew in each round of the loop.
    const Case cases[] = {
        {"Escape", [&] { QTest::keyClick(window.get(), Qt::Key_Escape); }},
        {"the bar's Cancel", [&] {
             auto* cancel = window->watermarkEditor()->findChild<QAbstractButton*>("editor.watermark.cancel");
             ASSERT_NE(cancel, nullptr);
             // The button is found at once but may come into view a little later, and a click
             // before that could miss it.
             ASSERT_TRUE(QTest::qWaitFor([&] { return cancel->isVisible(); }, 5000));
             QTest::mouseClick(cancel, Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round opens a new edit and gives it a problem, so leaving must clear both,
        // whichever way is taken.
        model->watermarkEditing().newWatermark();
        model->watermarkEditing().setWatermarkProblem(
                AppModel::WatermarkProblem::name(QStringLiteral("A watermark needs a name.")));
        window->refreshNow();
        ASSERT_NE(window->watermarkEditor(), nullptr);
        // The cursor is remembered, whether or not there is one, and must be the same after the
        // keys. Had Right or Return got through, it would have moved or a picture would have
        // opened.
        const std::optional<int> cursor = model->selecting().keyboardPictureID();
        // The batch's keys never reach the pictures hidden under the editor.
        QTest::keyClick(window.get(), Qt::Key_Right);
        QTest::keyClick(window.get(), Qt::Key_Return);
        EXPECT_EQ(model->selecting().keyboardPictureID(), cursor);
        EXPECT_FALSE(model->previewItemID());
        EXPECT_FALSE(model->croppingItemID());

        c.leave();
        EXPECT_FALSE(model->editingWatermark());
        EXPECT_FALSE(model->watermarkEditing().watermarkProblem());
        EXPECT_TRUE(model->watermarks().savedWatermarks().isEmpty()); // nothing of the edit is kept
        window->refreshNow();
        EXPECT_EQ(window->watermarkEditor(), nullptr);
        EXPECT_TRUE(window->rail()->isVisibleTo(window.get()));
    }
    // Escape over the batch is the batch's own again: it ends a selection.
    model->setSelection({model->snapshot().items.first().id});
    // With the editor closed, the same key now reaches the batch and empties the selection set
    // just above.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(model->selection().isEmpty());
}

TEST_F(MainWindowTest, ASecondUndoTextStaysTheFullWaitFromItsOwnArrival)
{
    make(Snapshotter::samples());
    constexpr int wait = 300;
    window->undoNoticeTimer().setDelay(wait);
    model->undoing().setFlyout(QStringLiteral("Undo Format"));
    window->refreshNow();
    EXPECT_NE(window->stage().undoNotice(), nullptr);
    // The second text comes about 150 ms into the first wait of 300. A wait that ran on would end
    // about 150 ms after the second text, a fresh one 300 after it.
    QTest::qWait(wait / 2);
    model->undoing().setFlyout(QStringLiteral("Undo Quality"));
    QElapsedTimer second;
    second.start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model->undoing().flyout(); }, 5000));
    // Had the first wait run on, the notice would have gone half a wait after the second text.
    EXPECT_GE(second.elapsed(), wait - 20);
    window->refreshNow();
    EXPECT_EQ(window->stage().undoNotice(), nullptr);
}

TEST_F(MainWindowTest, ADragEndsInTheSameLookWithReducedMotionAtOnce)
{
    MemoryDefaultsStore prefs;
    DropTarget target([] {}, prefs);
    target.resize(900, 620);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));

    // With motion the look moves there over time.
    target.setMotion(DropMotion::fan);
    target.setTargeted(true);
    // Read right after the drag begins: the rest is still fully opaque, so the look has not jumped
    // to its end.
    EXPECT_EQ(target.restOpacity(), 1);
    // Runs the event loop until the offset has reached the 34 that the fan look asks for, or gives
    // up after three seconds.
    QTRY_COMPARE_WITH_TIMEOUT(target.iconTitleOffset(), 34.0, 3000);
    EXPECT_EQ(target.restOpacity(), 0);
    EXPECT_EQ(target.iconTitleOpacity(), 1);

    // From here on there is no waiting: with reduced motion each new look must be in place when
    // the setter returns.
    DesignEnvironment::setReduceMotion(&target, true);
    target.setTargeted(false);
    EXPECT_EQ(target.iconTitleOffset(), 0);
    EXPECT_EQ(target.restOpacity(), 1);
    // Breath ends differently from fan: icon and title fade out where they are and take no offset.
    target.setMotion(DropMotion::breath);
    target.setTargeted(true);
    EXPECT_EQ(target.iconTitleOpacity(), 0);
    EXPECT_EQ(target.iconTitleOffset(), 0);
    EXPECT_EQ(target.restOpacity(), 0);
}

TEST(DropHighlightTest, ATintedFrameTwelveInFromTheEdges)
{
    DropHighlight highlight;
    highlight.resize(200, 120);
    DesignEnvironment::setColorScheme(&highlight, ColorScheme::dark);
    QImage picture(highlight.size(), QImage::Format_ARGB32_Premultiplied);
    // The picture starts transparent, and the render flags leave out the window background, so any
    // alpha found was painted by the highlight itself.
    picture.fill(Qt::transparent);
    highlight.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(picture.pixel(6, 60)), 0);   // outside the frame
    EXPECT_EQ(qAlpha(picture.pixel(100, 6)), 0);
    // A tenth of 255 is 25.5; the tolerance of 2 covers rounding.
    EXPECT_NEAR(qAlpha(picture.pixel(100, 60)), 26, 2); // the brand colour at 0.1
    // Along the left edge the stroke alternates: some pixels are the full brand colour.
    int stroked = 0;
    for (int y = 30; y < 90; ++y)
        stroked += qAlpha(picture.pixel(13, y)) > 200;
    // Sixty rows are looked at. More than 10 strong ones show that there is a stroke, and fewer
    // than 50 that it has gaps.
    EXPECT_GT(stroked, 10);
    EXPECT_LT(stroked, 50);
}

namespace {

// A missing file gives a null image, so its size does not match; the size checks after most calls
// stop the test before it reads pixels.
QImage proof(const QString& folder, const QString& name)
{
    return QImage(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}

TEST(MainWindowScenesTest, EveryWindowSceneRendersAndLeavesNoStagedState)
{
    Snapshotter::SceneRegistry registry;
    Snapshotter::SceneGroups::addMainWindowScenes(registry);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    MemoryDefaultsStore store;
    Snapshotter::SceneContext context{store, folder.path()};
    QString log;
    QTextStream out(&log);
    for (const Snapshotter::Scene& scene : registry.group(Snapshotter::SceneGroup::mainWindow))
        EXPECT_TRUE(Snapshotter::runScene(scene, context, out, out)) << scene.name.toStdString();
    // The scenes ran on this store and may set up state of their own, so afterwards neither a
    // stored layout nor a text size override may be left.
    EXPECT_FALSE(store.hasStoredValue("layout"));
    EXPECT_FALSE(TextScale::harnessOverride());

    // The window at 2x: the 1-wide rule, then the 300-wide rail at the trailing edge.
    const QImage empty = proof(folder.path(), "empty-dark");
    // The window's 1281 x 960 at two pixels per unit.
    ASSERT_EQ(empty.size(), QSize(2562, 1920));
    const int y = 960;
    // At 2x the rule begins at 2 x 980 = 1960 and covers 1960 and 1961. The rail takes the 600
    // pixels from 1962 to 2561, all one colour in the middle row.
    EXPECT_NE(empty.pixel(1959, y), empty.pixel(1960, y));
    EXPECT_EQ(empty.pixel(1960, y), empty.pixel(1961, y));
    EXPECT_NE(empty.pixel(1961, y), empty.pixel(1962, y));
    EXPECT_EQ(empty.pixel(1962, y), empty.pixel(2561, y));

    // Dragged over, the invitation gives way to the drop motion's tiles; with fan the title stays
    // over the cards.
    const auto inked = [](const QImage& image) {
        // The corner pixel serves as the canvas colour. Looking at every second pixel both ways
        // tests about a quarter of the image, enough to tell drawn content from an empty canvas.
        const QRgb canvas = image.pixel(0, 0);
        int count = 0;
        for (int yy = 0; yy < image.height(); yy += 2)
            for (int x = 0; x < image.width(); x += 2)
                count += image.pixel(x, yy) != canvas;
        return count;
    };
    const QImage tiles = proof(folder.path(), "empty-drag-dark");
    ASSERT_EQ(tiles.size(), QSize(1800, 1240));
    EXPECT_GT(inked(tiles), 1000);
    EXPECT_EQ(tiles.pixel(900, 620), tiles.pixel(0, 0)) << "the gap between the tiles";
    EXPECT_GT(inked(proof(folder.path(), "drop-fan-dark")), 1000);

    // The shared bottom slot: the 44-high deck with its 1-high top line over the filmstrip, the
    // receipt at its trailing end in both, the selection bar in its middle only with pictures
    // ticked.
    const QImage notice = proof(folder.path(), "notice-dark");
    const QImage ticked = proof(folder.path(), "bottom-slot-dark");
    for (const QImage* image : {&notice, &ticked}) {
        ASSERT_EQ(image->size(), QSize(2562, 1920));
        // This column lies between the two spans checked for ink below, 440 to 880 and 1500 to
        // 1940, so it crosses plain panel and no controls.
        const int x = 1200;
        EXPECT_NE(image->pixel(x, 1615), image->pixel(x, 1616)); // the line, 808 down
        EXPECT_EQ(image->pixel(x, 1616), image->pixel(x, 1617));
        EXPECT_NE(image->pixel(x, 1617), image->pixel(x, 1618));
        // The line and the panel together run from 1616 to 1703, which is 88 pixels or 44 units.
        EXPECT_EQ(image->pixel(x, 1618), image->pixel(x, 1703)); // the deck's panel, 44 high
        EXPECT_NE(image->pixel(x, 1703), image->pixel(x, 1704)); // then the filmstrip
    }
    // Counts the pixels that differ from the panel colour, taken at the left end of the span. Rows
    // 1620 to 1699 stay inside the panel, so neither the line above nor the filmstrip below is
    // counted.
    const auto inkedBetween = [](const QImage& image, int left, int right) {
        const QRgb panel = image.pixel(left, 1620);
        int count = 0;
        for (int yy = 1620; yy < 1700; ++yy)
            for (int x = left; x < right; ++x)
                count += image.pixel(x, yy) != panel;
        return count;
    };
    // With nothing ticked the middle must be entirely plain, so even one differing pixel fails.
    EXPECT_EQ(inkedBetween(notice, 440, 880), 0);
    EXPECT_GT(inkedBetween(ticked, 440, 880), 1000);
    EXPECT_GT(inkedBetween(notice, 1500, 1940), 1000);
    EXPECT_GT(inkedBetween(ticked, 1500, 1940), 1000);
}

TEST_F(MainWindowTest, OnScreenTheModelTakesTheWindowsUndoManagerAndSettingsOpener)
{
    make(Snapshotter::samples());
    auto first = std::make_shared<UndoManager>();
    int opened = 0;
    window->setWindowUndoManager(first);
    window->setOpenSettings([&opened] { ++opened; });
    // The manager is handed over while the window is hidden, so the window has to hold on to it
    // until it is shown.
    EXPECT_NE(model->undoing().undoManager(), first) << "not before the window is on screen";

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(model->undoing().undoManager(), first);
    model->openSettings()();
    EXPECT_EQ(opened, 1);

    // Another manager while on screen is adopted at once.
    auto second = std::make_shared<UndoManager>();
    window->setWindowUndoManager(second);
    EXPECT_EQ(model->undoing().undoManager(), second);

    // Taken off screen, the one-line notice goes.
    model->post(QStringLiteral("Saved 3 files."));
    // The notice was posted while the window was on screen, so hiding is what clears it.
    window->hide();
    EXPECT_FALSE(model->notice());
}

TEST_F(MainWindowTest, SearchFocusReachesTheViewsInside)
{
    make(Snapshotter::samples());
    QSignalSpy changes(window.get(), &MainWindow::searchIsFocusedChanged);
    EXPECT_FALSE(MainWindow::searchIsFocused(window->deck()));
    model->setSearchFocused(true);
    EXPECT_TRUE(window->searchIsFocused());
    // The static question is asked of a widget inside the window and answered with that window's
    // state, so a view needs no pointer to the window.
    EXPECT_TRUE(MainWindow::searchIsFocused(window->deck()));
    // Setting the same value again is no change: the signal count stays at 1.
    model->setSearchFocused(true);
    EXPECT_EQ(changes.size(), 1);
    // A widget that lies in no MainWindow gets false, although the search field of the other
    // window has the focus.
    QWidget outside;
    EXPECT_FALSE(MainWindow::searchIsFocused(&outside));
}

TEST_F(MainWindowTest, NoticesComeAndGoWithTheirMotionAndOnlyFadeWithReducedMotion)
{
    make(Snapshotter::samples());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // The banner rises from the stage's bottom edge as it fades in; meanwhile it takes clicks where
    // it comes to rest, drawn under its picture.
    model->setTrouble(Trouble::destinationUnwritable(QStringLiteral("Out")));
    window->refreshNow();
    QWidget* banner = window->stage().troubleBanner();
    ASSERT_NE(banner, nullptr);
    ASSERT_EQ(layers().size(), 1);
    EXPECT_EQ(layers().first()->motion(), NoticeMotions::troubleBanner());
    EXPECT_TRUE(banner->isVisible());
    // The banner itself is in place and visible from the start; the entering mark lasts as long as
    // its picture is moving and is gone once the layer has finished.
    EXPECT_TRUE(ViewTransition::entering(banner));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(ViewTransition::entering(banner));

    // The undo notice grows from 0.96 as it fades in; a new text only replaces it.
    model->undoing().setFlyout(QStringLiteral("Undo Crop"));
    window->refreshNow();
    ASSERT_EQ(layers().size(), 1);
    EXPECT_EQ(layers().first()->motion().scaleFrom, NoticeMotions::undoNoticeScaleFrom);
    ASSERT_TRUE(settled());
    model->undoing().setFlyout(QStringLiteral("Undo Straighten"));
    window->refreshNow();
    // The notice was already there, so a new text starts no second entrance.
    EXPECT_TRUE(layers().isEmpty());

    // With reduced motion both go away fading only.
    DesignEnvironment::setReduceMotion(window.get(), true);
    model->setTrouble(std::nullopt);
    model->undoing().setFlyout(std::nullopt);
    window->refreshNow();
    // The widgets are given up at once, and only their pictures go on fading in the two layers
    // counted next.
    EXPECT_EQ(window->stage().troubleBanner(), nullptr);
    EXPECT_EQ(window->stage().undoNotice(), nullptr);
    ASSERT_EQ(layers().size(), 2);
    for (ViewTransitionLayer* layer : layers())
        EXPECT_EQ(layer->motion(), (ViewMotion{true, 1, false, {NoticeMotions::durationMs, QEasingCurve::OutQuad}}));
}

TEST_F(MainWindowTest, BarActionsSwapTheStageOnTheSpringExceptWithReducedMotion)
{
    make(Snapshotter::samples());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const int id = Snapshotter::samples().first().id;

    model->setCroppingItemID(id);
    window->refreshNow();
    EXPECT_TRUE(layers().isEmpty()) << "opened from elsewhere: no spring";
    // The bar's action both closes the crop and marks the coming change as one that moves on the
    // spring, which the next refresh then plays. The opening above came straight from the model
    // and had no such mark.
    window->barActions().done();
    EXPECT_FALSE(model->croppingItemID());
    window->refreshNow();
    ASSERT_EQ(layers().size(), 1);
    EXPECT_EQ(layers().first()->motion().timing.durationMs, SpringCurve::chrome().durationMs);
    ASSERT_TRUE(settled());

    DesignEnvironment::setReduceMotion(window.get(), true);
    model->setCroppingItemID(id);
    window->refreshNow();
    // The action to go back runs the closure it is given, so the crop is closed here by the
    // model's own cancel.
    window->barActions().back([this] { model->framing().cancelCrop(); });
    EXPECT_FALSE(model->croppingItemID());
    window->refreshNow();
    // With reduced motion the swap plays no layer at all, unlike the notices, which still fade.
    EXPECT_TRUE(layers().isEmpty());
}

TEST_F(MainWindowTest, TheDropMotionBehindTheInvitationFollowsThePreferenceAndTheDrag)
{
    // The motion belongs to the widget tree of the window, so a guarded pointer is used: it turns
    // null if the window deletes the scene.
    QPointer<RecordingMotion> motion;
    MainWindowSlots regions = MainWindowSlots::placeholders();
    regions.dropMotionScene = [&motion](QWidget* parent) { return motion = new RecordingMotion(parent); };
    store->setString("dropMotion", "fan");
    make({}, regions);
    // The slot's factory has run by the time make returns, because an empty batch shows the
    // invitation at once.
    ASSERT_TRUE(motion);
    EXPECT_EQ(window->dropTarget()->motionScene(), motion.data());
    EXPECT_EQ(motion->motion(), DropMotion::fan);
    EXPECT_FALSE(motion->isActive());
    EXPECT_TRUE(motion->testAttribute(Qt::WA_TransparentForMouseEvents));

    QMimeData one;
    one.setUrls(files({"/p/a.jpg"}));
    drag(one, false);
    EXPECT_TRUE(motion->isActive());
    store->setString("dropMotion", "breath");
    window->refreshNow();
    // The preference changes in the middle of a drag. The scene must hear of the new motion with
    // the drag still active, or it would stop while the files are still over it.
    EXPECT_EQ(motion->told.last(), std::make_pair(DropMotion::breath, true));
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&window->stage(), &leave);
    EXPECT_FALSE(motion->isActive());
}

}

// The list against a real app model: rows kept by picture, the head's box and headings, the
// no-match line, and following the keyboard cursor.
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelRename.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/QueueList/NoMatchLine.h"
#include "BrevixUI/QueueList/QueueList.h"
#include "BrevixUI/QueueList/QueueListHead.h"
#include "BrevixUI/QueueList/ScrollIfInteractive.h"
#include "BrevixUI/QueueRow/QueueRow.h"
#include "BrevixUI/QueueRow/QueueRowParts.h"
#include "BrevixUI/AffixField/AffixField.h"
#include "BrevixUI/PictureMarks/FileMarkButton.h"
#include "BrevixUI/PictureMarks/FileMarkPanel.h"
#include "BrevixUI/Look/OverlayScrollBar.h"
#include "BrevixUI/Look/ReadingOrder.h"
#include "BrevixUI/PictureMarks/FileMarkButton.h"
#include "BrevixUI/PictureMarks/FileMarkPanel.h"
#include "DesignKit/Controls/FocusRingOverlay.h"
#include "BrevixUI/RailControls/RailGhostButton.h"
#include "BrevixUI/SelectionBars/RenameBar.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "BrevixUI/Thumbnails/ThumbnailTestDoubles.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "BrevixCore/Engine/CompressionEngine.h"
#include "BrevixCore/Presets/DefaultsCustomPresetStore.h"
#include "BrevixCore/Watermark/DefaultsWatermarkStore.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"

#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QList<BatchItem> pictures(int count)
{
    QList<BatchItem> items;
    for (int i = 1; i <= count; ++i) {
        BatchItem item;
        item.id = i;
        item.fileName = QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        item.originalBytes = 1000 * i;
        item.status = ItemStatus::queued();
        items.append(item);
    }
    return items;
}

class QueueListTest : public ::testing::Test
{
protected:
    void make(const QList<BatchItem>& items, bool interactive = true,
              const CompressionSettings& settings = CompressionSettings())
    {
        list.reset();
        AppModelServices services;
        services.defaults = store;
        model = std::make_unique<AppModel>(items, settings, QList<CustomPreset>(), nullptr,
                                           QList<SavedWatermark>(), false, services);
        thumbnails = std::make_unique<ThumbnailCache>(decoder, executor);
        list = std::make_unique<QueueList>(*model, *thumbnails, *store, RowDensity::compact, interactive);
        list->resize(981, 560);
    }
    void settle()
    {
        QCoreApplication::processEvents();
        list->refreshNow();
    }
    QStringList shownNames() const
    {
        QStringList names;
        for (QueueRow* row : list->rows())
            names.append(row->values().fileName);
        return names;
    }

    std::shared_ptr<DefaultsStore> store = std::make_shared<MemoryDefaultsStore>();
    std::shared_ptr<FakeDecoder> decoder = std::make_shared<FakeDecoder>();
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::unique_ptr<AppModel> model;
    std::unique_ptr<ThumbnailCache> thumbnails;
    std::unique_ptr<QueueList> list;
};

TEST_F(QueueListTest, RowsAreKeptByPictureAcrossSnapshotsAndSorts)
{
    make(pictures(3));
    ASSERT_EQ(list->rows().size(), 3);
    QueueRow* second = list->row(2);

    BatchSnapshot next = model->snapshot();
    next.items[1].fileName = QStringLiteral("renamed.jpg");
    model->setSnapshot(next);
    settle();
    EXPECT_EQ(list->row(2), second);
    EXPECT_EQ(second->values().fileName, "renamed.jpg");

    // Original clicked three times: biggest first, then smallest first, then the batch order.
    QueueListHeadButton* original = list->head()->headingButton(SortKey::original);
    ASSERT_TRUE(original && original->isVisibleTo(list.get()));
    original->click();
    settle();
    EXPECT_EQ(model->queue().sortKey(), SortKey::original);
    EXPECT_EQ(shownNames(), QStringList({"p03.jpg", "renamed.jpg", "p01.jpg"}));
    EXPECT_EQ(list->row(2), second);
    EXPECT_EQ(original->accessibleName(), "Original, sorted biggest first");
    original->click();
    settle();
    EXPECT_TRUE(model->queue().sortReversed());
    EXPECT_EQ(shownNames(), QStringList({"p01.jpg", "renamed.jpg", "p03.jpg"}));
    original->click();
    settle();
    EXPECT_EQ(model->queue().sortKey(), SortKey::added);
    EXPECT_FALSE(model->queue().sortReversed());

    // A picture that leaves the batch takes its row with it.
    next = model->snapshot();
    next.items.removeAt(0);
    model->setSnapshot(next);
    settle();
    EXPECT_EQ(list->rows().size(), 2);
    EXPECT_FALSE(list->row(1));
}

// A picture too wide for WebP, failed by the real engine: its row's mark and the panel it opens
// say what the stage's failure block says, the reason with its remedy, not only that it failed.
TEST_F(QueueListTest, AFailedPicturesMarkAndPanelSayTheStagesReasonAndRemedy)
{
    QTemporaryDir dir;
    const QString wide = PictureFixtures::write(dir.filePath("wide.png"), PictureFixtures::png(QImage(17000, 4, QImage::Format_RGB32)));
    CompressionSettings settings;
    settings.format = OutputFormat::webp;
    settings.maxLongEdge = 0;
    CompressionEngine::Options options; // the real pipeline
    options.stagingParent = dir.filePath("work");
    QDir().mkpath(*options.stagingParent);
    auto engine = std::make_shared<CompressionEngine>(settings, options);
    AppModelServices services;
    services.defaults = store;
    model = std::make_unique<AppModel>(engine, std::make_shared<DefaultsCustomPresetStore>(*store),
                                       std::make_shared<DefaultsWatchFolderStore>(*store),
                                       std::make_shared<DefaultsWatermarkStore>(*store),
                                       SessionHistory::Store::inMemory(), settings, services,
                                       QStringList{QStringLiteral("tessary")});
    const QFuture<QStringList> added = engine->add({wide});
    ASSERT_TRUE(waitFor([&] { return added.isFinished(); }));
    ASSERT_TRUE(waitFor([&] {
        const QList<BatchItem>& items = model->snapshot().items;
        return items.size() == 1 && items[0].status.is(ItemStatus::Kind::failed);
    }, 60000));
    const BatchItem failed = model->snapshot().items[0];
    const std::optional<ItemTrouble> stage = AppModelPictures::troubleOf(failed);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->detail(), "WebP cannot go over 16383 px, and this picture is 17000 px. Limit the long edge, or "
                               "pick another format.");

    thumbnails = std::make_unique<ThumbnailCache>(decoder, executor);
    list = std::make_unique<QueueList>(*model, *thumbnails, *store, RowDensity::compact, true);
    list->resize(981, 560);
    list->show();
    settle();
    ASSERT_EQ(list->rows().size(), 1);
    QueueRow* row = list->rows().first();
    EXPECT_EQ(row->values().status, "Failed");
    FileMarkButton* mark = row->markButton();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->accessibleName(), "Failed. " + stage->detail());
    QTest::mouseClick(mark, Qt::LeftButton);
    ASSERT_TRUE(mark->isShowing());
    ASSERT_NE(mark->panel(), nullptr);
    EXPECT_EQ(mark->panel()->messageLabel()->text(), stage->detail());
}

TEST_F(QueueListTest, SelectAllBoxFollowsTheShownPicturesAndTogglesThem)
{
    make(pictures(5));
    QueueListHeadButton* box = list->head()->selectAllButton();
    ASSERT_TRUE(box->isVisibleTo(list.get()));
    EXPECT_EQ(box->accessibleName(), "Select all");
    box->click();
    settle();
    EXPECT_EQ(model->selection().size(), 5);
    EXPECT_EQ(box->accessibleName(), "Deselect all");
    EXPECT_TRUE(list->row(3)->values().isSelected);

    // Narrowed by a search, the ticked hidden pictures do not make the box read "not all".
    model->queue().setSearchText(QStringLiteral("p01"));
    settle();
    EXPECT_EQ(box->accessibleName(), "Deselect all");
    box->click();
    settle();
    EXPECT_EQ(model->selection(), QSet<int>({2, 3, 4, 5}));
}

TEST_F(QueueListTest, SearchHidingEveryPictureShowsTheNoMatchLineAndEmptyBatchShowsNoBox)
{
    make(pictures(2));
    EXPECT_FALSE(list->noMatchLine()->isVisibleTo(list.get()));
    model->queue().setSearchText(QStringLiteral("  beach "));
    settle();
    EXPECT_TRUE(list->rows().isEmpty());
    EXPECT_TRUE(list->noMatchLine()->isVisibleTo(list.get()));
    EXPECT_EQ(list->noMatchLine()->text(), u"No file matches \u201Cbeach\u201D."_qs);

    make({});
    EXPECT_FALSE(list->noMatchLine()->isVisibleTo(list.get()));
    EXPECT_FALSE(list->head()->selectAllButton()->isVisibleTo(list.get()));
}

TEST_F(QueueListTest, KeyboardCursorScrollsItsRowIntoViewAndNoneDoesNothing)
{
    make(pictures(40));
    list->show();
    settle();
    QScrollBar* bar = list->scroller()->scrollArea()->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);

    model->selecting().setKeyboardPictureID(40);
    const QRect row = list->row(40)->geometry();
    const int viewport = list->scroller()->scrollArea()->viewport()->height();
    // The least movement: the row's bottom just reaches the viewport's bottom.
    EXPECT_GT(bar->value(), 0);
    EXPECT_LE(row.bottom() - bar->value(), viewport);
    EXPECT_GE(row.top() - bar->value(), 0);

    const int before = bar->value();
    model->selecting().setKeyboardPictureID(std::nullopt);
    EXPECT_EQ(bar->value(), before);
    model->selecting().setKeyboardPictureID(39);
    EXPECT_EQ(bar->value(), before);
}

TEST_F(QueueListTest, StillRenderDrawsEveryRowFromTheTop)
{
    make(pictures(20), false);
    EXPECT_FALSE(list->scroller()->scrolls());
    list->show();
    settle();
    EXPECT_EQ(list->rows().first()->geometry().top(), 0);
}

TEST_F(QueueListTest, TickWithShiftExtendsFromTheAnchorAndMovesTheCursor)
{
    make(pictures(5));
    list->show();
    settle();
    list->row(2)->tickBox()->click();
    settle();
    EXPECT_EQ(model->selection(), QSet<int>({2}));
    EXPECT_EQ(model->selecting().keyboardPictureID(), 2);

    QTest::mouseClick(list->row(4)->tickBox(), Qt::LeftButton, Qt::ShiftModifier,
                      list->row(4)->tickBox()->boxRect().center().toPoint());
    settle();
    EXPECT_EQ(model->selection(), QSet<int>({2, 3, 4}));
    EXPECT_EQ(model->selecting().keyboardPictureID(), 4);
}

// A still render of a sorted list with a selection, written at 2x into the build folder's
// "proofs" to be looked at beside the numbers: the head's hairline sits under the 26-high
// headings row plus 8, and the rows start at the top of their area.
TEST_F(QueueListTest, StillRenderOfASortedListIsDrawnAt2x)
{
    QList<BatchItem> items = pictures(6);
    items[1].status = ItemStatus::ready();
    items[1].compressedBytes = 700;
    make(items, false);
    model->queue().setSort(SortKey::name);
    model->setSelection({1, 3});
    DesignEnvironment::setDesignKitTheme(list.get(), Snapshotter::proofTheme());
    DesignEnvironment::setColorScheme(list.get(), ColorScheme::dark);
    list->show();
    settle();
    QImage image(list->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    list->render(&image);
    ASSERT_FALSE(image.isNull());
    QDir().mkpath(TESSARY_PROOF_FOLDER);
    EXPECT_TRUE(image.save(QStringLiteral(TESSARY_PROOF_FOLDER "/queue.list.still.png")));

    const QueueListHead* head = list->head();
    const int hairline = head->mapTo(list.get(), QPoint(0, head->height() - 1)).y();
    EXPECT_EQ(head->height() - head->plan().headings[0].column.height() - QueueListHeadPlan::belowHeadings,
              head->sizeHint().height() - 34);
    EXPECT_GT(hairline, 0);
}

TEST(QueueListScenes, RendersTheFourListViewScenesAt2x)
{
    const QList<Snapshotter::Scene> scenes = Snapshotter::proofScenes().group(Snapshotter::SceneGroup::listAndFilmstrip);
    QStringList names;
    for (const Snapshotter::Scene& scene : scenes)
        if (scene.name.startsWith("listview-"))
            names << scene.name;
    EXPECT_EQ(names, (QStringList{"listview-dark", "listview-light", "listview-sorted-dark", "listview-sorted-light"}));
    QTemporaryDir config;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const QString folder = TESSARY_PROOF_FOLDER;
    QDir().mkpath(folder);
    ASSERT_EQ(Snapshotter::run(folder, scenes, config.filePath("preferences.json"), out, err), 0)
        << errText.toStdString();
    for (const QString& name : names) {
        const QImage picture(folder + "/" + name + ".png");
        EXPECT_EQ(picture.size(), QSize(2 * 981, 2 * 560)) << name.toStdString();
    }
}

TEST_F(QueueListTest, TheRenameBarShowsWhileRenamingWithTickedPicturesAndItsNamesStayOneFileEach)
{
    QList<BatchItem> items = pictures(3);
    for (BatchItem& item : items)
        item.sourceURL = QStringLiteral("/pictures/") + item.fileName;
    make(items);
    list->show();
    list->setRenaming(true);
    settle();
    EXPECT_FALSE(list->renameBarSlot()->isVisible()); // nothing ticked

    model->selecting().toggleSelection(3);
    model->selecting().toggleSelection(1);
    settle();
    ASSERT_TRUE(list->renameBarSlot()->isVisible());
    RenameBar* bar = list->renameBar();
    EXPECT_EQ(bar->renameButton()->accessibleName(), "Rename 2 files");
    EXPECT_EQ(bar->affixField()->plan().sourceText, "p01.jpg → ");
    EXPECT_EQ(bar->affixField()->plan().resultText, "p01-web.jpg");
    EXPECT_EQ(bar->geometry().left(), QueueList::sidePadding);
    EXPECT_EQ(list->renameBarSlot()->height() - bar->geometry().bottom() - 1, QueueList::renameBarBelow);

    // Typed text reaches the rule as typed ...
    QLineEdit* editor = bar->affixField()->editor();
    editor->selectAll();
    QTest::keyClicks(editor, "/../x");
    EXPECT_EQ(bar->state().rule().affix, "/../x");
    // ... and whatever it is, each name the preview gives stays one file name in the output folder.
    for (const QString& typed : {QStringLiteral("/../../etc/x"), QStringLiteral(".."), QStringLiteral("a\nb\x01/"),
                                 QString(3000, QChar('/')), QString::fromUtf8("\0/x", 3)}) {
        for (NamingRule::Style style : {NamingRule::Style::suffix, NamingRule::Style::prefix}) {
            NamingRule rule;
            rule.style = style;
            rule.affix = typed;
            for (const QString& name : model->renaming().outputNamesPreview(rule, 10)) {
                EXPECT_FALSE(name.contains('/')) << name.toStdString();
                EXPECT_FALSE(name.contains(QChar(0)));
                EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
            }
        }
    }

    list->setRenaming(false);
    settle();
    EXPECT_FALSE(list->renameBarSlot()->isVisible());
}

// A row's thumbnail is asked of the cache when it is painted, with the picture's exact box: only
// the rows in view start decodes, painting decodes nothing itself, and each stored picture
// repaints its row.
TEST_F(QueueListTest, RowsInViewAskTheCacheForThumbnailsAndShowThemOnceDecoded)
{
    QList<BatchItem> items = pictures(40);
    for (BatchItem& item : items) {
        item.sourceURL = QStringLiteral("/pictures/") + item.fileName;
        decoder->sizes.insert(item.sourceURL, QSize(64, 48));
    }
    CompressionSettings square;
    square.setSizeShape(SizeShape::square);
    make(items, true, square);
    list->show();
    settle();
    list->grab();

    EXPECT_TRUE(decoder->requests().isEmpty());
    EXPECT_TRUE(thumbnails->isPending(1, ThumbnailTier::thumb));
    EXPECT_FALSE(thumbnails->isPending(40, ThumbnailTier::thumb));
    ASSERT_FALSE(executor->works.isEmpty());
    EXPECT_LT(executor->works.size(), 20);
    RowThumbnail* first = list->row(1)->thumbnail();
    EXPECT_FALSE(first->shownImage());

    const qsizetype started = executor->works.size();
    for (qsizetype i = 0; i < started; ++i)
        executor->run(i);
    ASSERT_FALSE(decoder->requests().isEmpty());
    EXPECT_EQ(decoder->requests().first().box, QSize(square.resizeWidth, square.resizeHeight));
    ASSERT_TRUE(first->shownImage());
    const QImage shot = first->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.rect().center()), QColor(Qt::gray));
}

// The app's list follows the "rowDensity" preference while it is shown: rows and the head's
// thumbnail column take the new size, and the rows are the same widgets.
TEST_F(QueueListTest, TheAppsListFollowsALiveChangeOfTheRowDensity)
{
    make(pictures(3));
    list.reset();
    std::unique_ptr<QWidget> view(makeQueueListView(*model, *store, thumbnails.get(), nullptr));
    auto* appList = qobject_cast<QueueList*>(view.get());
    ASSERT_TRUE(appList);
    QueueRow* row = appList->row(2);
    EXPECT_EQ(row->values().density, RowDensity::compact);

    store->setString(DefaultsKeys::rowDensity, QStringLiteral("large"));
    QCoreApplication::processEvents();
    EXPECT_EQ(appList->row(2), row);
    EXPECT_EQ(row->values().density, RowDensity::large);
    EXPECT_GE(row->sizeHint().height(), 120);
    EXPECT_EQ(appList->head()->plan().thumbColumn, 116);
}

// The box and the headings are reached with Tab, yet never take the focus a window hands out on
// activation (a focused button keeps Space and Return from the window); one that was focused when
// its window went inactive has it back. Their hover tips are exempt and keep the spoken hint.
TEST_F(QueueListTest, HeadButtonsRefuseTheFocusOfActivationButKeepTheirsAndTheirHint)
{
    make(pictures(3));
    list->show();
    settle();
    QueueListHeadButton* box = list->head()->selectAllButton();
    QueueListHeadButton* name = list->head()->headingButton(SortKey::name);
    QApplication::setActiveWindow(list.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(list->focusWidget(), nullptr);

    QWidget other;
    other.show();
    box->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(box->hasFocus());
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(list.get());
    EXPECT_TRUE(box->hasFocus());

    ASSERT_TRUE(Tip::of(box) && Tip::of(name));
    EXPECT_TRUE(Tip::of(box)->content().exemption);
    EXPECT_EQ(Tip::of(name)->content().exemption, QueueListHead::headingExemption());
    EXPECT_EQ(name->accessibleDescription(), "Sorts the pictures by this column");
    EXPECT_EQ(box->accessibleDescription(), "");
}

TEST_F(QueueListTest, RowsKeepTheHeadsColumnEdgesWhenTheyScroll)
{
    // Few rows (no scrolling) and more than fit: the rows' edges stay those of the head, and the
    // bar that shows the scrolling is laid over the rows rather than taking width from them.
    for (const int count : {3, 40}) {
        SCOPED_TRACE(count);
        make(pictures(count));
        list->show();
        settle();
        QScrollArea* area = list->scroller()->scrollArea();
        QCoreApplication::processEvents();
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
        EXPECT_EQ(area->viewport()->width(), list->width());
        const QRect head(list->head()->mapTo(list.get(), QPoint()), list->head()->size());
        QueueRow* row = list->rows().constLast();
        const QRect rowRect(row->mapTo(list.get(), QPoint()), row->size());
        EXPECT_EQ(rowRect.left(), head.left());
        EXPECT_EQ(rowRect.right(), head.right());

        OverlayScrollBar* bar = list->scroller()->overlayBar();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->isVisibleTo(list.get()), count == 40);
        if (count == 40) {
            // It lies along the trailing edge, in the rows' 24-point padding, and moves with them.
            EXPECT_LE(bar->width(), QueueList::sidePadding);
            EXPECT_EQ(bar->mapTo(list.get(), QPoint(bar->width(), 0)).x(), list->width());
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            EXPECT_GT(bar->thumbRect().top(), bar->height() / 2.0);
            bar->onScroll(0);
            EXPECT_EQ(area->verticalScrollBar()->value(), 0);
        }
    }
}

// Sorted by a figure column at twice the text in the width a 1280 x 720 screen leaves the list, the
// head's sorted column takes the room the others give, and the rows' figure cells move with it:
// every row's Original, Compressed and Saved cells start where the head's columns do.
TEST_F(QueueListTest, TheRowsTakeTheHeadsColumnsAsTheSortChangesThem)
{
    store->setDouble(QStringLiteral("textScalePercent"), 200);
    QList<BatchItem> items = pictures(3);
    for (BatchItem& item : items) {
        item.originalBytes = 405'000 + item.id;
        item.compressedBytes = 249'000;
        item.status = ItemStatus::ready();
    }
    make(items);
    list->resize(809 + 2 * QueueList::sidePadding, 560);
    list->show();
    settle();
    double unsorted = 0;
    for (const SortKey key : {SortKey::added, SortKey::compressed, SortKey::saved}) {
        SCOPED_TRACE(SortKeys::rawValue(key).toStdString());
        model->queue().setSort(key);
        settle();
        const QueueListHeadPlan head = list->head()->plan();
        const double headLeft = list->head()->mapTo(list.get(), QPoint()).x();
        for (QueueRow* row : list->rows()) {
            const QueueRowPlan plan = row->plan();
            const double rowLeft = row->mapTo(list.get(), QPoint()).x();
            EXPECT_NEAR(rowLeft + plan.original.box.left(), headLeft + head.headings.at(1).column.left(), 0.01);
            EXPECT_NEAR(rowLeft + plan.compressed.box.left(), headLeft + head.headings.at(2).column.left(), 0.01);
            EXPECT_NEAR(rowLeft + plan.saved.box.left(), headLeft + head.headings.at(3).column.left(), 0.01);
        }
        const double compressed = head.headings.at(2).column.width();
        if (key == SortKey::added)
            unsorted = compressed;
        else if (key == SortKey::compressed)
            EXPECT_GT(compressed, unsorted) << "the sorted column kept its share of the squeeze";
        else
            EXPECT_LE(compressed, unsorted) << "another column's sort took none of its room";
    }
}

TEST_F(QueueListTest, FocusInARemovedRowComesToTheListNotToAnotherRow)
{
    make(pictures(3));
    list->show();
    QApplication::setActiveWindow(list.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    settle();
    list->row(2)->tickBox()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->row(2)->tickBox()->hasFocus());

    BatchSnapshot next = model->snapshot();
    next.items.removeAt(1);
    model->setSnapshot(next);
    settle();
    EXPECT_TRUE(list->hasFocus());
    for (QueueRow* row : list->rows())
        EXPECT_FALSE(row->isAncestorOf(QApplication::focusWidget()));

    // Focus elsewhere stays where it is when a picture it has nothing to do with goes.
    list->row(3)->tickBox()->setFocus(Qt::TabFocusReason);
    next.items.removeAt(0);
    model->setSnapshot(next);
    settle();
    EXPECT_TRUE(list->row(3)->tickBox()->hasFocus());
}

// The rows are one Tab stop whatever their number, after the head's box and headings; the
// cursor row lends its status mark (its advice and remedy) as one more. Tab to the rows rings
// them; the keyboard handed back by the window does not.
TEST_F(QueueListTest, TheRowsAreOneTabStopWithTheCursorRowsMarkBesideIt)
{
    std::optional<qsizetype> stops;
    for (const int count : {3, 40}) {
        SCOPED_TRACE(count);
        QList<BatchItem> items = pictures(count);
        for (BatchItem& item : items) {
            item.status = ItemStatus::ready();
            item.alreadyOptimal = true; // every row has its mark
        }
        make(items);
        list->show();
        settle();
        const QList<QWidget*> walked = ReadingOrder::tabStops(list.get());
        ASSERT_FALSE(walked.isEmpty());
        EXPECT_EQ(walked.last(), list->scroller());
        EXPECT_EQ(walked.first(), list->head()->selectAllButton());
        if (stops) {
            EXPECT_EQ(walked.size(), *stops);
        }
        stops = walked.size();
        for (QueueRow* row : list->rows())
            EXPECT_FALSE(walked.contains(row->tickBox()) || walked.contains(row->thumbnail()));
    }

    model->selecting().setKeyboardPicture(2);
    settle();
    FileMarkButton* mark = list->row(2)->markButton();
    ASSERT_TRUE(mark);
    const QList<QWidget*> walked = ReadingOrder::tabStops(list.get());
    EXPECT_EQ(walked.size(), *stops + 1);
    EXPECT_EQ(walked.last(), mark);

    QApplication::setActiveWindow(list.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    list->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(list->scroller()->hasFocus());
    EXPECT_FALSE(FocusRingOverlay::shows(list->scroller()));
    mark->setFocus(Qt::TabFocusReason);
    list->scroller()->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(FocusRingOverlay::shows(list->scroller()));
    // The cursor moves on: the mark that had the keys hands them to the rows.
    mark->setFocus(Qt::TabFocusReason);
    model->selecting().setKeyboardPicture(3);
    settle();
    EXPECT_TRUE(list->scroller()->hasFocus());
    EXPECT_EQ(mark->focusPolicy(), Qt::NoFocus);
}

}

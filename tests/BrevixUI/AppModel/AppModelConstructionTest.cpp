/*
 * Builds the application model in its several ways and checks what it holds afterwards. A live
 * model takes its contents from stores, starting settings and arguments, while the other
 * constructor is handed pictures, presets and marks, with a flag that says whether the engine's
 * snapshots may replace them. Stores are filled before the model is built, because it reads them
 * while being constructed. Engine results arrive later, so tests wait for a snapshot before they
 * read it. The rest covers moving watermarks into the library, which changes are signalled, and
 * the rule that the model belongs to one thread.
 */
#include "AppModelFixture.h"

#include "BrevixUI/AppModel/AppModelWatermarks.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixCore/Watermark/MemoryWatermarkStore.h"
#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixCore/Watermark/WatermarkLibrary.h"

#include <QSignalSpy>

#include <thread>

namespace {

// Marks made from the same text compare equal, which the migration tests rely on to find
// duplicates.
Watermark textMark(const QString& text)
{
    Watermark mark = Watermark::starter(Watermark::Kind::text);
    mark.text = text;
    return mark;
}

// Each call takes a fresh id, so two presets with the same mark are still two presets. Without a
// mark the preset has no watermark.
CustomPreset preset(const QString& name, std::optional<Watermark> mark = std::nullopt)
{
    CustomPreset p;
    p.id = CustomPreset::freshID();
    p.name = name;
    p.settings.watermark = std::move(mark);
    return p;
}

// Each picture's file name (not the name it is shown under).
QStringList fileNames(const QList<BatchItem>& items)
{
    QStringList result;
    for (const BatchItem& item : items)
        result.append(item.fileName);
    return result;
}

} // namespace

using AppModelConstructionTest = AppModelFixture;

TEST_F(AppModelConstructionTest, LiveModelStartsEmptyWithTheTablesValuesAndWhatItsStoresHold)
{
    const QList<CustomPreset> presets{preset(QStringLiteral("Mine"))};
    // Saved before the model exists, so finding these presets in it later shows that construction
    // loaded them.
    presetStore->save(presets);
    const QList<SavedWatermark> library{
        SavedWatermark(QUuid::createUuid(), QStringLiteral("Studio"), textMark(QStringLiteral("© Studio")), "1.0")};
    watermarkStore->save(library);
    CompressionSettings start;
    start.quality = 0.8;

    const auto model = liveModel({QStringLiteral("tessary")}, start);
    ASSERT_TRUE(waitFor([&] { return model->snapshot() == BatchSnapshot{}; }));

    EXPECT_TRUE(model->snapshot().items.isEmpty());
    EXPECT_TRUE(model->selecting().layoutIsGrid());
    EXPECT_EQ(model->railScope(), RailScope::batch);
    EXPECT_TRUE(model->selection().isEmpty());
    EXPECT_EQ(model->queue().sortKey(), SortKey::added);
    EXPECT_EQ(model->preview().previewSegment(), ViewSegment::split);
    EXPECT_EQ(model->measuring().liveSettle(), std::chrono::milliseconds(330));
    EXPECT_EQ(model->preview().previewZoom(), PreviewZoom());
    EXPECT_FALSE(model->notice().has_value());
    EXPECT_EQ(model->presets().customPresets(), presets);
    EXPECT_EQ(model->watermarks().savedWatermarks(), library);
    EXPECT_EQ(model->settings(), start);
    EXPECT_EQ(model->settingsEditing().qualityBaselineSettings(), start);
    EXPECT_TRUE(watermarkStore->migrated());
    // The engine keeps settings of its own, so the model's copy being right would not prove that
    // it had been told.
    EXPECT_EQ(resultOf(model->engine()->currentSettings()), start) << "the starting settings reach the engine";
}

TEST_F(AppModelConstructionTest, OpenArgumentsTakeEverythingAfterTheFirstOpenInOrder)
{
    // Relative names are resolved against the working directory, so the expected addresses are
    // built the same way.
    const QDir here = QDir::current();
    const auto url = [&](const QString& path) { return QUrl::fromLocalFile(here.absoluteFilePath(path)); };
    // Only the first --open is a switch; the second one in the fourth row is taken as a file of
    // that name. Whatever stands before the switch, such as -x, is dropped, an empty argument is
    // skipped and an absolute path stays as it is. In the last row --open is the first element,
    // which is skipped, so nothing is opened.
    const struct {
        QStringList arguments;
        QList<QUrl> urls;
    } cases[] = {
        {{"tessary"}, {}},
        {{"tessary", "--open"}, {}},
        {{"tessary", "a.jpg"}, {}},
        {{"tessary", "--open", "a.jpg", "--open", "b.png"}, {url("a.jpg"), url("--open"), url("b.png")}},
        {{"tessary", "-x", "--open", "/abs/c.heic"}, {QUrl::fromLocalFile("/abs/c.heic")}},
        {{"tessary", "--open", "", "d e.jpg"}, {url("d e.jpg")}},
        {{"--open", "x.jpg"}, {}}, // the program's own path is no argument
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppModel::openArguments(c.arguments), c.urls) << c.arguments.join(' ').toStdString();
}

TEST_F(AppModelConstructionTest, LiveModelAddsTheOpenArgumentsToTheBatch)
{
    QStringList files = pictures(2);
    // The files are passed in reverse, so the result below can only match if argument order is
    // kept rather than name order.
    const auto model = liveModel({QStringLiteral("tessary"), QStringLiteral("--open"), files[1], files[0]});
    // Waiting for the count alone would not be enough: both pictures must also have become ready.
    ASSERT_TRUE(waitFor([&] {
        const QList<BatchItem>& items = model->snapshot().items;
        return items.size() == 2 && std::all_of(items.cbegin(), items.cend(), [](const BatchItem& item) {
                   return item.status.is(ItemStatus::Kind::ready);
               });
    }));
    EXPECT_EQ(fileNames(model->snapshot().items), (QStringList{"photo-1.jpg", "photo-0.jpg"}));
}

TEST_F(AppModelConstructionTest, ModelOverGivenPicturesKeepsThemAndTouchesNoPreferences)
{
    // The second picture is a copy of this one, so the two differ only in id, name and status.
    BatchItem processing;
    processing.id = 1;
    processing.fileName = QStringLiteral("a.jpg");
    processing.status = ItemStatus::processing();
    BatchItem ready = processing;
    ready.id = 2;
    ready.fileName = QStringLiteral("b.jpg");
    ready.status = ItemStatus::ready();
    CompressionSettings settings;
    settings.outputs = {OutputRows::starters()[0], OutputRows::starters()[1]};
    const QList<CustomPreset> presets{preset(QStringLiteral("Given"))};
    const QList<SavedWatermark> library{
        SavedWatermark(QUuid::createUuid(), QStringLiteral("Mark"), textMark(QStringLiteral("© Me")), "1.0")};

    // The false tells the model not to follow its engine, whose empty batch would otherwise
    // replace the two pictures.
    AppModel model({processing, ready}, settings, presets, watchStore, library, false, services());
    // Gives anything already queued a chance to arrive before the pictures are checked.
    QCoreApplication::processEvents();

    EXPECT_EQ(model.snapshot().items, (QList<BatchItem>{processing, ready}));
    // Derived from the pictures: one of the two is still processing.
    EXPECT_TRUE(model.snapshot().isProcessing);
    EXPECT_EQ(model.snapshot().outputsInTheSet, 2);
    EXPECT_EQ(model.presets().customPresets(), presets);
    EXPECT_EQ(model.watermarks().savedWatermarks(), library);
    // No preset store was passed in, yet the one the model exposes loads the given presets.
    EXPECT_EQ(model.presets().presetStore()->load(), presets);
    EXPECT_TRUE(model.watermarks().watermarkStore()->migrated());
    EXPECT_EQ(model.settings(), settings);
    EXPECT_TRUE(defaults->storedKeys().isEmpty()) << "nothing written to the preferences it was given";
}

TEST_F(AppModelConstructionTest, ModelOverGivenPicturesFollowsItsOwnEngineWhenAsked)
{
    BatchItem given;
    given.id = 7;
    given.fileName = QStringLiteral("given.jpg");
    // The same constructor with the flag set to true: the engine has no pictures, so the given one
    // disappears.
    AppModel model({given}, CompressionSettings(), {}, watchStore, {}, true, services());
    ASSERT_TRUE(waitFor([&] { return model.snapshot().items.isEmpty(); })) << "the engine's first snapshot replaces them";
    ASSERT_TRUE(runBatch(model, pictures(3)));
    // Three and not four, as the given picture does not come back once the engine's batch fills.
    EXPECT_EQ(model.snapshot().items.size(), 3);
}

TEST_F(AppModelConstructionTest, MigrationAlreadyDoneLeavesTheLibraryAlone)
{
    const QList<SavedWatermark> library{
        SavedWatermark(QUuid::createUuid(), QStringLiteral("Kept"), textMark(QStringLiteral("kept")), "1.0")};
    // The true marks this store as already migrated, so construction must not look for marks to
    // bring in.
    auto store = std::make_shared<MemoryWatermarkStore>(library, true);
    CompressionSettings settings;
    // A mark that matches no row. Had the migration run, it would have been a candidate for the
    // library, so the unchanged rows and the missing library id below show that it was skipped.
    settings.watermark = textMark(QStringLiteral("not in the library"));

    AppModel model(makeEngine(), presetStore, watchStore, store, SessionHistory::Store::inMemory(), settings,
                   services(false), {QStringLiteral("tessary")});

    EXPECT_EQ(model.watermarks().savedWatermarks(), library);
    EXPECT_EQ(store->load(), library);
    EXPECT_FALSE(model.settings().watermark->libraryID.has_value());
}

TEST_F(AppModelConstructionTest, MigrationLinksTheBatchMarkToItsRowAndMarksTheStore)
{
    const SavedWatermark row(QUuid::createUuid(), QStringLiteral("Studio"), textMark(QStringLiteral("© Studio")), "1.0");
    // The false leaves the migration still to do, so building the model carries it out.
    auto store = std::make_shared<MemoryWatermarkStore>(QList<SavedWatermark>{row}, false);
    CompressionSettings settings;
    settings.watermark = textMark(QStringLiteral("© Studio")); // equal apart from its library id

    AppModel model(makeEngine(), presetStore, watchStore, store, SessionHistory::Store::inMemory(), settings,
                   services(false), {QStringLiteral("tessary")});

    EXPECT_EQ(model.watermarks().savedWatermarks(), QList<SavedWatermark>{row});
    EXPECT_EQ(store->load(), QList<SavedWatermark>{row});
    // The batch mark is linked to the row it equals instead of being added as a second row.
    EXPECT_EQ(model.settings().watermark->libraryID, row.id);
    EXPECT_TRUE(store->migrated());
}

TEST_F(AppModelConstructionTest, MigrationBringsMarksOfPresetsAndWatchFoldersIntoTheLibraryOnce)
{
    // Two presets with equal marks and a watch folder with a different one: three marks, but only
    // two distinct ones.
    presetStore->save({preset(QStringLiteral("With mark"), textMark(QStringLiteral("© Preset"))),
                       preset(QStringLiteral("Same mark"), textMark(QStringLiteral("© Preset")))});
    WatchFolder folder;
    folder.id = QUuid::createUuid();
    folder.folder = dir.filePath(QStringLiteral("in"));
    folder.destination = dir.filePath(QStringLiteral("out"));
    folder.settings.watermark = textMark(QStringLiteral("© Watched"));
    watchStore->save({folder});
    auto store = std::make_shared<MemoryWatermarkStore>(QList<SavedWatermark>{}, false);

    AppModel model(makeEngine(), presetStore, watchStore, store, SessionHistory::Store::inMemory(),
                   CompressionSettings(), services(false), {QStringLiteral("tessary")});

    // Stops the test here on a wrong count, since the next lines index rows 0 and 1. Marks from
    // presets come before those from watch folders.
    ASSERT_EQ(model.watermarks().savedWatermarks().size(), 2) << "two equal marks give one row";
    EXPECT_EQ(model.watermarks().savedWatermarks()[0].mark.text, QStringLiteral("© Preset"));
    EXPECT_EQ(model.watermarks().savedWatermarks()[1].mark.text, QStringLiteral("© Watched"));
    EXPECT_EQ(store->load(), model.watermarks().savedWatermarks());
    EXPECT_TRUE(store->migrated());
    EXPECT_FALSE(model.presets().customPresets()[0].settings.watermark->libraryID.has_value())
        << "the presets' own marks are not changed";

    // The presets still carry marks without a library id, so a second run has the same input as
    // the first and must still add nothing.
    model.migrateWatermarkLibrary();
    EXPECT_EQ(model.watermarks().savedWatermarks().size(), 2);
}

TEST_F(AppModelConstructionTest, ObservedPropertiesTellOnlyOfRealChangesAndClosuresAlways)
{
    AppModel model({}, CompressionSettings(), {}, watchStore, {}, false, services());
    // The spies are attached before any change, as they count only signals sent after that.
    QSignalSpy selection(&model, &AppModel::selectionChanged);
    QSignalSpy openSettings(&model, &AppModel::openSettingsChanged);
    QSignalSpy answered(&model, &AppModel::openPanelRequestsAnsweredChanged);
    QSignalSpy settings(&model, &AppModel::settingsChanged);

    model.setSelection({1, 2});
    // The same two ids in another order are the same selection, so no second signal is sent.
    model.setSelection({2, 1});
    EXPECT_EQ(selection.count(), 1);

    const std::function<void()> opener = [] {};
    model.setOpenSettings(opener);
    model.setOpenSettings(opener);
    // Function objects cannot be compared with each other, so setting the same one again still
    // counts as a change.
    EXPECT_EQ(openSettings.count(), 2);

    // With no request waiting there is nothing to answer, so it returns false and sends no signal.
    EXPECT_FALSE(model.answerOpenPanelRequest());
    EXPECT_EQ(answered.count(), 0);
    model.requestOpenPanel();
    model.requestOpenPanel();
    // One answer covers every request made so far: two requests move the answered count from 0 to
    // 2 with a single signal, and the next call finds none left.
    EXPECT_TRUE(model.answerOpenPanelRequest());
    EXPECT_FALSE(model.answerOpenPanelRequest());
    EXPECT_EQ(answered.count(), 1);
    EXPECT_EQ(model.openPanelRequestsAnswered(), 2);

    // Applying settings compares first, so equal values stay silent, unlike the in-place edit
    // below.
    model.applySettings(model.settings());
    EXPECT_EQ(settings.count(), 0);
    model.editSettings([](CompressionSettings&) {});
    EXPECT_EQ(settings.count(), 1) << "an in-place change tells observers once, without comparing";
}

TEST_F(AppModelConstructionTest, TheDefaultSettingsOpenerDoesNothing)
{
    AppModel model({}, CompressionSettings(), {}, watchStore, {}, false, services());
    // Calling an empty function object would throw, so the test makes sure there is one before the
    // next line fetches and calls it.
    ASSERT_TRUE(model.openSettings());
    model.openSettings()();
    // The default destination chooser can be called too, and answers that nothing was chosen.
    EXPECT_FALSE(model.saving().chooseDestination()().has_value());
}

TEST_F(AppModelConstructionTest, SelectedReadyCountCountsOnlyReadyPicturesThatAreTicked)
{
    QList<BatchItem> items;
    // Ids are index + 1, so 1 and 2 are ready, 3 is saved, 4 has failed and 5 is queued.
    const ItemStatus statuses[] = {ItemStatus::ready(), ItemStatus::ready(), ItemStatus::saved(),
                                   ItemStatus::failed("x"), ItemStatus::queued()};
    for (int i = 0; i < 5; ++i) {
        BatchItem item;
        item.id = i + 1;
        item.status = statuses[i];
        items.append(item);
    }
    AppModel model(items, CompressionSettings(), {}, watchStore, {}, false, services());
    EXPECT_EQ(model.selectedReadyCount(), 0);
    // Of these only 1 is ready. Picture 2 is ready but not ticked, and 99 matches no picture, so
    // the count is 1.
    model.setSelection({1, 3, 4, 5, 99});
    EXPECT_EQ(model.selectedReadyCount(), 1);
    model.setSelection({1, 2});
    EXPECT_EQ(model.selectedReadyCount(), 2);
}

TEST_F(AppModelConstructionTest, CallingTheModelFromAnotherThreadStopsTheProcess)
{
    // In this style the death test starts the test program afresh for the child instead of only
    // forking, which matters when other threads may be running, because a fork copies just the
    // calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AppModel model({}, CompressionSettings(), {}, watchStore, {}, false, services());
    // The statement runs in the child process, which must die with "main thread" in its error
    // output. The join keeps the child from finishing before the worker has made its call.
    EXPECT_DEATH(
        {
            std::thread worker([&] { model.queue().setSearchText(QStringLiteral("x")); });
            worker.join();
        },
        "main thread");
}

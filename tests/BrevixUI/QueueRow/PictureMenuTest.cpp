// The picture menu read as its rows: what it shows for which pictures, and what its entries do
// to the model. The short file menu of a row that stands for one file.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/QueueRow/PictureMenu.h"
#include "BrevixUI/ShortFileMenu/ShortFileMenu.h"

#include "BrevixUI/Look/MenuMarks.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QDir>
#include <QMenu>

namespace {

// Searches depth first, a row before its submenu, and returns the first match or null. The pointer
// leads into the list passed in, so that list must outlive it; a temporary list lasts just to the
// end of the full expression.
const MenuRow* find(const QList<MenuRow>& rows, const QString& title)
{
    for (const MenuRow& row : rows) {
        if (row.title == title)
            return &row;
        if (const MenuRow* inner = find(row.submenu, title))
            return inner;
    }
    return nullptr;
}

// Four pictures in four states: 1 is ready, 2 saved, 3 failed and 4 still queued. The tests build
// menus from this model, act through the rows and then read the model, or the calls recorded here
// and in the reveal double, to see what happened.
class PictureMenu : public QueueFixture
{
protected:
    std::unique_ptr<AppModel> model = modelOf({
        QueueItems::item(1, "a.jpg", 1000, ItemStatus::ready(), 400),
        QueueItems::item(2, "b.jpg", 1000, ItemStatus::saved(), 400),
        QueueItems::item(3, "c.jpg", 1000, ItemStatus::failed(QStringLiteral("Could not read it."))),
        QueueItems::item(4, "d.jpg"),
    });
    QStringList calls;

    // Returns a copy of the item as it is now. The id must be in the model, because the result of
    // the lookup is dereferenced unchecked.
    BatchItem at(int id) { return *model->item(id); }
    // Builds the menu afresh on each call, so a change to the selection or settings shows in the
    // next list. With renames false neither rename action is handed over; otherwise "one" and
    // "ticked" tell which of the two ran.
    QList<MenuRow> rowsOf(int id, bool renames = true)
    {
        if (!renames)
            return pictureMenu(*model, at(id)).rows();
        return pictureMenu(*model, at(id), record("one"), record("ticked")).rows();
    }
    // The action captures this, so it may run only while the fixture lives.
    std::function<void()> record(const QString& what)
    {
        return [this, what] { calls << what; };
    }
    // Runs the entry titled so, which must be there and enabled.
    void choose(int id, const QString& title)
    {
        // Held in a local because the row found below points into it.
        const QList<MenuRow> rows = rowsOf(id);
        const MenuRow* row = find(rows, title);
        // A failed ASSERT leaves this helper alone, not the test that called it; here it keeps a
        // null row from being dereferenced.
        ASSERT_TRUE(row) << title.toStdString();
        ASSERT_TRUE(row->enabled) << title.toStdString();
        row->action();
    }
};

TEST_F(PictureMenu, AReadyPictureAloneShowsTheWholeMenuWithoutCounts)
{
    // The outline writes a divider as "-" and sets the entries of a submenu two spaces in, so one
    // list checks order, dividers and nesting together.
    EXPECT_EQ(MenuPlan::outline(rowsOf(1)),
              (QStringList{"Open", "Before / After", "Crop…", "-", "Format", "  Same as All (JPEG)", "  -", "  JPEG",
                           "  PNG", "  WebP", "  AVIF", "  HEIC", "  JXL", "Quality", "  Same as All (60)", "  -",
                           "  90 · Best", "  75 · Good", "  60 · Medium", "  40 · Low", "  -", "  Other…", "-", "Save",
                           "Rename…", "Show in File Manager", "-", "Remove"}));
    const QList<MenuRow> rows = rowsOf(1);
    // The picture has no settings of its own, so the check marks stand on the entries that follow
    // the batch, whose titles name the batch's current values.
    EXPECT_TRUE(find(rows, "Same as All (JPEG)")->checked);
    EXPECT_TRUE(find(rows, "Same as All (60)")->checked);
    EXPECT_FALSE(find(rows, "75 · Good")->checked);
}

TEST_F(PictureMenu, TickedTargetsCarryTheCountAndAnUntickedPictureActsAlone)
{
    // Ticks all but the failed picture 3, which serves below as the unticked one.
    for (const int id : {1, 2, 4})
        model->selecting().toggleSelection(id);
    const QList<MenuRow> ticked = rowsOf(1);
    EXPECT_TRUE(find(ticked, "Save 3 Pictures"));
    EXPECT_TRUE(find(ticked, "Rename 3 Pictures…"));
    EXPECT_TRUE(find(ticked, "Remove 3 Pictures"));
    // A menu opened on a ticked picture must run the action for the ticked pictures, not the one
    // for a single picture. That is why calls holds "ticked" and no "one".
    find(ticked, "Rename 3 Pictures…")->action();
    find(ticked, "Show in File Manager")->action();
    EXPECT_EQ(calls, QStringList{"ticked"});
    // One reveal call carries all three paths, in queue order.
    EXPECT_EQ(reveal->calls.last(), (QStringList{"/pictures/a.jpg", "/pictures/b.jpg", "/pictures/d.jpg"}));

    // Without the action for ticked pictures there is no rename entry; the others stay.
    const QList<MenuRow> noRename = pictureMenu(*model, at(1), record("one")).rows();
    EXPECT_FALSE(find(noRename, "Rename 3 Pictures…"));
    EXPECT_FALSE(find(noRename, "Rename…"));
    EXPECT_TRUE(find(noRename, "Remove 3 Pictures"));

    // Picture 3 is not ticked: no counts, and it is shown alone.
    const QList<MenuRow> alone = rowsOf(3);
    EXPECT_TRUE(find(alone, "Save") && find(alone, "Rename…") && find(alone, "Remove"));
    find(alone, "Show in File Manager")->action();
    EXPECT_EQ(reveal->calls.last(), QStringList{"/pictures/c.jpg"});

    // The only ticked picture is one target.
    model->selecting().toggleSelection(2);
    // With 2 and 4 unticked again, picture 1 is still ticked. A selection of one must read like no
    // selection: the count is 1 and the titles lose their numbers.
    model->selecting().toggleSelection(4);
    EXPECT_EQ(pictureMenu(*model, at(1)).targetCount(), 1);
    EXPECT_TRUE(find(rowsOf(1), "Rename…"));
    // The single rename entry also depends on its action being given.
    EXPECT_FALSE(find(rowsOf(1, false), "Rename…"));
}

TEST_F(PictureMenu, AFailedPictureOffersTryAgainFirstAndNoComparison)
{
    const QStringList outline = MenuPlan::outline(rowsOf(3));
    // Try Again and its divider come before the usual entries, which pushes Open to third place.
    EXPECT_EQ(outline.mid(0, 3), (QStringList{"Try Again", "-", "Open"}));
    EXPECT_FALSE(find(rowsOf(3), "Before / After")->enabled);
    EXPECT_FALSE(find(rowsOf(3), "Save")->enabled);
    // The ready, saved and queued pictures show that the comparison is withheld for failure, not
    // for lack of a finished result: queued picture 4 has it too.
    for (const int id : {1, 2, 4}) {
        EXPECT_FALSE(find(rowsOf(id), "Try Again"));
        EXPECT_TRUE(find(rowsOf(id), "Before / After")->enabled);
    }
}

TEST_F(PictureMenu, SaveNeedsAReadyTargetAndThenTakesEveryTarget)
{
    int asked = 0;
    // The chooser counts how often it is asked and returns no destination, so the count shows that
    // a save got as far as asking.
    model->saving().setChooseDestination([&asked]() -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    });
    EXPECT_FALSE(find(rowsOf(2), "Save")->enabled) << "saved already";
    EXPECT_FALSE(find(rowsOf(4), "Save")->enabled) << "still queued";
    // Two ticked targets, one saved and one queued: the title counts both, but with none ready the
    // entry stays disabled.
    model->selecting().toggleSelection(2);
    model->selecting().toggleSelection(4);
    EXPECT_FALSE(find(rowsOf(2), "Save 2 Pictures")->enabled);
    // One ready target is enough to enable the entry for the whole selection. It is then chosen
    // from picture 2, itself already saved, to show that the state of the targets decides and not
    // that of the clicked picture.
    model->selecting().toggleSelection(1);
    choose(2, "Save 3 Pictures");
    // One question for the whole selection, not one per picture.
    EXPECT_EQ(asked, 1) << "the save asks where to, for the three ids";
}

TEST_F(PictureMenu, FormatAndQualityChoicesActOnlyWhenTurnedOn)
{
    // Choosing a format gives this picture its own setting, and the undo title names the kind of
    // change. The check mark moves from the batch entry to PNG.
    choose(1, "PNG");
    EXPECT_EQ(model->ownSettings().currentOwnSettings(at(1)).format, OutputFormat::png);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Format");
    EXPECT_TRUE(find(rowsOf(1), "PNG")->checked);
    EXPECT_FALSE(find(rowsOf(1), "Same as All (JPEG)")->checked);
    // An own PNG has no quality to choose.
    EXPECT_FALSE(find(rowsOf(1), "Quality")->enabled);
    // Format must stay enabled, or the picture could not be taken back from PNG through this menu.
    EXPECT_TRUE(find(rowsOf(1), "Format")->enabled);
    // PNG is already checked here. Choosing it again must not work as a toggle that clears the own
    // format.
    choose(1, "PNG");
    EXPECT_EQ(model->ownSettings().currentOwnSettings(at(1)).format, OutputFormat::png)
            << "an entry already on does nothing";
    // Following the batch means having no own format at all, so the value becomes nullopt and not
    // a copy of JPEG.
    choose(1, "Same as All (JPEG)");
    EXPECT_EQ(model->ownSettings().currentOwnSettings(at(1)).format, std::nullopt);

    PictureSettings own;
    // 0.749 is not exactly 0.75, yet the 75 entry must be checked: the match allows for rounding.
    own.quality = 0.749;
    model->ownSettings().holdOwnSettings(own, 4);
    EXPECT_TRUE(find(rowsOf(4), "75 · Good")->checked);
    EXPECT_FALSE(find(rowsOf(4), "Same as All (60)")->checked);
    choose(4, "40 · Low");
    // The menu speaks in percent while the setting is a fraction, so 40 is stored as 0.4.
    EXPECT_EQ(model->ownSettings().currentOwnSettings(at(4)).quality, 0.4);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Quality");
    // Other… sets no quality itself. It opens the picture in the preview and turns the rail to
    // that picture.
    choose(4, "Other…");
    EXPECT_EQ(model->preview().previewItem()->id, 4);
    EXPECT_EQ(model->railScope(), RailScope::picture);
}

TEST_F(PictureMenu, ABatchFormatOfPngOrExtraOutputsHoldTheSubmenus)
{
    // Starts from a copy of the current settings so that the format is the one thing that changes.
    CompressionSettings png = model->settings();
    png.format = OutputFormat::png;
    model->applySettings(png);
    // A PNG batch disables Quality for a picture that follows it, but Format stays open so the
    // picture can still leave the batch format.
    EXPECT_TRUE(find(rowsOf(1), "Format")->enabled);
    EXPECT_FALSE(find(rowsOf(1), "Quality")->enabled);
    EXPECT_TRUE(find(rowsOf(1), "Same as All (PNG)"));

    CompressionSettings outputs = model->settings();
    // Back to JPEG, so that a disabled Quality can no longer come from PNG and must come from the
    // extra output.
    outputs.format = OutputFormat::jpeg;
    outputs.outputs = {OutputSpec()};
    model->applySettings(outputs);
    EXPECT_FALSE(find(rowsOf(1), "Format")->enabled);
    EXPECT_FALSE(find(rowsOf(1), "Quality")->enabled);
}

TEST_F(PictureMenu, OpenCompareAndCropActOnThePictureItself)
{
    // Picture 2 is ticked while the menu is opened on 1 and later on 4. These entries must act on
    // the picture the menu was built for and ignore the selection.
    model->selecting().toggleSelection(2);
    choose(1, "Before / After");
    EXPECT_EQ(model->preview().previewItem()->id, 1);
    EXPECT_TRUE(model->preview().previewComparing());
    choose(2, "Open");
    EXPECT_EQ(model->preview().previewItem()->id, 2);
    choose(4, "Crop…");
    EXPECT_EQ(model->croppingItemID(), 4);
}

// Removal goes through the engine, so this one runs a live model over real files.
class PictureMenuRemoval : public AppModelFixture
{
protected:
    // Unlike the fixture above, the items here come from a batch that has really run, so their ids
    // are read from the snapshot.
    std::unique_ptr<AppModel> model = liveModel();
};

TEST_F(PictureMenuRemoval, RemoveTakesTheTickedPicturesTogetherOrThisOneAlone)
{
    // Asserted because the items are taken by index below, which needs all three pictures in the
    // model.
    ASSERT_TRUE(runBatch(*model, pictures(3)));
    // A copy taken before any removal, so ids and file names stay readable after the pictures have
    // left the model.
    const QList<BatchItem> items = model->snapshot().items;
    model->setSelection({items.at(0).id, items.at(1).id});
    // Takes the item instead of an id and builds the menu at the moment of the call, so the title
    // reflects the selection as it then is.
    const auto remove = [&](const BatchItem& item, const QString& title) {
        const QList<MenuRow> rows = pictureMenu(*model, item).rows();
        const MenuRow* row = find(rows, title);
        ASSERT_TRUE(row) << title.toStdString();
        row->action();
    };
    // The third picture is not ticked: its entry has no count, and removing it must leave the two
    // ticked ones in place.
    remove(items.at(2), "Remove");
    // The removal finishes later, so the test waits for the notice before it reads the undo title.
    // A single removal is announced by file name, several by their number.
    ASSERT_TRUE(waitFor([&] { return model->notice() == "Removed " + items.at(2).fileName + "."; }));
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Remove");
    remove(items.at(0), "Remove 2 Pictures");
    ASSERT_TRUE(waitFor([&] { return model->notice() == QStringLiteral("Removed 2 images."); }));
    // Ids of removed pictures must not linger in the selection.
    EXPECT_TRUE(model->selection().isEmpty());
    EXPECT_TRUE(waitFor([&] { return model->snapshot().items.isEmpty(); }));
}

TEST_F(PictureMenu, TheQMenuFollowsTheRows)
{
    // An own WebP moves the check away from the batch entry, so the test can tell whether checks
    // are carried over to the actions.
    PictureSettings own;
    own.format = OutputFormat::webp;
    model->ownSettings().holdOwnSettings(own, 1);
    QMenu menu;
    pictureMenu(*model, at(1)).addTo(menu);
    QMenu* format = nullptr;
    for (QAction* action : menu.actions())
        if (action->text() == "Format")
            format = action->menu();
    ASSERT_TRUE(format);
    // Collects all checked actions of the submenu, so a second check left on the batch entry would
    // fail the test as well.
    QStringList checked;
    for (QAction* action : format->actions())
        if (action->isChecked())
            checked << action->text();
    EXPECT_EQ(checked, QStringList{"WebP"});
    // A ready picture's menu has 12 entries at the top level, counting its three dividers and
    // Rename…; no rename action is passed here, which leaves 11.
    EXPECT_EQ(menu.actions().size(), 11) << "no rename entry without its action";
}

// The menu as the application draws it, in both schemes, into the proofs: each divider stands out
// from the menu at 3 : 1 at least (the toolkit's own line is all but invisible on a dark menu).
TEST_F(PictureMenu, ItsDividersShowOnTheMenuInBothSchemes)
{
    // Declared before the menus because setStyle does not take ownership: the style must outlive
    // each menu that uses it.
    MenuMarks style;
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark);
        QMenu menu;
        menu.setStyle(&style);
        DesignEnvironment::setDesignKitTheme(&menu, Snapshotter::proofTheme());
        // The failed picture has the longest menu, with one more divider after Try Again.
        pictureMenu(*model, at(3)).addTo(menu);
        // Polishing applies the style first, so that the size read next is the one the menu is
        // drawn at.
        menu.ensurePolished();
        const QSize size = menu.sizeHint();
        const std::optional<QByteArray> png = Snapshotter::render(menu, dark, size.width(), size.height());
        ASSERT_TRUE(png);
        QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
        Snapshotter::write(png, QStringLiteral(TESSARY_PROOF_FOLDER), dark ? "picture-menu-dark" : "picture-menu-light");
        const QImage image = QImage::fromData(*png);
        int dividers = 0;
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator())
                continue;
            ++dividers;
            // The geometry is in the menu's own units while the image has twice as many pixels
            // each way, hence the factors of 2 below.
            const QRect row = menu.actionGeometry(action);
            const int x = image.width() / 2;
            // The second pixel row of the divider's strip, above the line itself, gives the
            // background to compare with.
            const QColor fill = image.pixelColor(x, 2 * row.top() + 1);
            QColor line = fill;
            // Keeps the pixel that contrasts most with the fill over the full height of the strip.
            // QRect's bottom is inclusive, so 1 is added before doubling: a strip with top 50 and
            // bottom 58 is read from 100 to 117.
            for (int y = 2 * row.top(); y < 2 * (row.bottom() + 1); ++y)
                if (WCAG::contrast(image.pixelColor(x, y).name(), fill.name()) > WCAG::contrast(line.name(), fill.name()))
                    line = image.pixelColor(x, y);
            // If no contrast can be worked out, 0 stands in for it and the check fails instead of
            // passing unnoticed.
            EXPECT_GE(WCAG::contrast(line.name(), fill.name()).value_or(0), MenuMarks::dividerContrast)
                << line.name().toStdString() << " on " << fill.name().toStdString();
        }
        EXPECT_EQ(dividers, 4); // after Try Again, Crop…, Quality and Show in File Manager
    }
}

// A menu without a path leaves out both the file entry and its divider, and needs no reveal
// object.
TEST(ShortFileMenu, ShowsTheFileOnlyWhenItHasOne)
{
    int removed = 0;
    RecordingReveal reveal;
    const ShortFileMenu bare{std::nullopt, QStringLiteral("Remove from History"), [&removed] { ++removed; }};
    EXPECT_EQ(MenuPlan::outline(bare.rows()), QStringList{"Remove from History"});
    bare.rows().first().action();
    EXPECT_EQ(removed, 1);

    const ShortFileMenu folder{QStringLiteral("/home/me/Watch"), QString::fromUtf8("Stop Watching…"), [&removed] { ++removed; },
                               &reveal};
    // With a path the file entry comes first, so the first action now reveals where the bare menu
    // removed.
    const QList<MenuRow> rows = folder.rows();
    EXPECT_EQ(MenuPlan::outline(rows), (QStringList{"Show in File Manager", "-", QString::fromUtf8("Stop Watching…")}));
    rows.first().action();
    EXPECT_EQ(reveal.calls, QList<QStringList>{QStringList{"/home/me/Watch"}});
    // Still 1 from the bare menu: showing the folder must not also run the removal.
    EXPECT_EQ(removed, 1);
}

}

// The search field (empty batch, plain, searching, filtered) on the strip's "panel" and the
// filter popover, rendered at 2x in both schemes into the build folder's "proofs", to be looked
// at beside their measures.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "BrevixUI/TopBar/FilterPopover.h"
#include "BrevixUI/TopBar/SearchField.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

using namespace QueueItems;

// Used for the layout and again for the expected image size, so the two stay in step when it
// changes.
constexpr int margin = 8;

// The field on the strip's colour, with room around it for the ring.
class Strip : public QWidget {
public:
    Strip(AppModel& model, DefaultsStore& store) : field(new SearchField(model, store, this))
    {
        field->move(margin, margin);
        resize(field->width() + 2 * margin, field->height() + 2 * margin);
    }
    // Owned by the strip as its Qt parent, so it is not deleted by hand.
    SearchField* field;

    // Gives the same size as the constructor's resize(), so a layout that asks for the hint does
    // not cut off the ring: 366 + 16 by 34 + 16.
    QSize sizeHint() const override { return field->size() + QSize(2 * margin, 2 * margin); }

protected:
    // The colour is looked up at each paint, so it follows the environment the strip has by then
    // instead of the one at construction.
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("panel")));
    }
};

// Each scene pairs a name and a scheme with a function that builds its widget later. The models
// those widgets need are made up front and kept in the fixture, so they are still there when the
// snapshotter calls the functions.
class SearchFieldProof : public QueueFixture {
protected:
    std::vector<std::unique_ptr<AppModel>> models;

    // The reference stays good as more batches are added: the vector may move its unique_ptrs, but
    // the models stay where they are on the heap.
    AppModel& batch(const QString& text, AppModel::SearchFilter filter, bool empty = false)
    {
        BatchItem optimal = item(2, "optimal.jpg", 100, ItemStatus::ready(), 100);
        optimal.alreadyOptimal = true;
        const QList<BatchItem> items{item(1, "broken.jpg", 100, ItemStatus::failed("x")), optimal,
                                     item(3, "cat.jpg", 100, ItemStatus::ready(), 40), item(4, "waiting.png")};
        models.push_back(modelOf(empty ? QList<BatchItem>() : items));
        models.back()->queue().setSearchText(text);
        models.back()->queue().setSearchFilter(filter);
        return *models.back();
    }

    QList<Snapshotter::Scene> scenes()
    {
        QList<Snapshotter::Scene> all;
        const std::tuple<QString, QString, AppModel::SearchFilter, bool> states[] = {
            {"empty", "", AppModel::SearchFilter::all, true},
            {"plain", "", AppModel::SearchFilter::all, false},
            {"searching", "cat", AppModel::SearchFilter::all, false},
            {"filtered", "", AppModel::SearchFilter::kept, false},
        };
        // Four field states and one popover in each scheme make ten scenes.
        for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
            const QString word = scheme == ColorScheme::dark ? "dark" : "light";
            for (const auto& [state, text, filter, empty] : states) {
                // A pointer is copied into the lambda because the loop's own variables are gone by
                // the time the scene is built.
                AppModel* model = &batch(text, filter, empty);
                // The name becomes the picture's file name; the checks at the end load
                // "search-field-searching-dark.png" by it.
                all.append({"search-field-" + state + "-" + word, scheme,
                            [model](Snapshotter::SceneContext& c) { return std::make_unique<Strip>(*model, c.store); },
                            std::nullopt, {}, {}});
            }
            AppModel* model = &batch("", AppModel::SearchFilter::compressed);
            all.append({"search-filter-popover-" + word, scheme,
                        [model](Snapshotter::SceneContext& c) { return std::make_unique<FilterPopover>(*model, c.store); },
                        std::nullopt, {}, {}});
        }
        return all;
    }
};

TEST_F(SearchFieldProof, RendersTheFieldInItsStatesAndThePopoverInBothSchemes)
{
    // Preferences go to a temporary folder that is removed with this object, so a run starts
    // without saved settings and leaves none behind.
    QTemporaryDir config;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const QString folder = TESSARY_PROOF_FOLDER;
    QDir().mkpath(folder);
    ASSERT_EQ(Snapshotter::run(folder, scenes(), config.filePath("preferences.json"), out, err), 0)
        << errText.toStdString();
    const QImage field(folder + "/search-field-searching-dark.png");
    // At 2x the strip is 2 * (366 + 16) = 764 by 2 * (34 + 16) = 100 pixels. A picture that failed
    // to load has no size, so a missing file fails here too.
    EXPECT_EQ(field.size(), QSize(2 * (366 + 2 * margin), 2 * (34 + 2 * margin)));
    EXPECT_EQ(QImage(folder + "/search-filter-popover-light.png").width(), 2 * FilterPopover::popoverWidth);
}

}

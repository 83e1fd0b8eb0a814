/*
 * Turns the app model's present state into the rows of a picture's context menu. pictureMenu()
 * bundles the model, the picture and the rename actions; rows() reads selection, status and
 * settings, has two helpers build the Format and Quality submenus, and addTo() passes the result
 * to MenuPlan. The actions hold copies of what was true when the rows were built (ids, targets,
 * which entry was on) together with a plain pointer to the model, so the model must outlive the
 * rows.
 */
#include "BrevixUI/QueueRow/PictureMenu.h"

#include "BrevixCore/Json/StoredNames.h"
#include "BrevixCore/Settings/OutputFormat.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/PictureCountTitle.h"

#include <QMenu>

#include <cmath>

namespace {

const QString formatAction = QStringLiteral("Format");
const QString qualityAction = QStringLiteral("Quality");

// Per cent, halves away from zero: 0.749 and 0.75 both read 75.
long percent(double quality)
{
    // Rounding also absorbs binary fractions: 0.29 * 100 comes out just below 29, and a plain cast
    // would give 28.
    return std::lround(quality * 100);
}

// An empty own.format means the picture follows the batch. One set to the same format as the batch
// still counts as its own: that format's entry is on, not "Same as All".
QList<MenuRow> formatRows(AppModel* model, const BatchItem& item, const PictureSettings& own)
{
    const OutputFormat batch = model->settings().format;
    QList<MenuRow> rows;
    // An entry already on does nothing: choosing it again keeps the own value as it is.
    rows << MenuRow::choice(QStringLiteral("Same as All (%1)").arg(label(batch)), !own.format, [model, item, on = !own.format] {
        if (!on)
            model->ownSettings().setOwnFormat(std::nullopt, item, formatAction);
    });
    rows << MenuRow::divider();
    for (const OutputFormat format : allCases<OutputFormat>()) {
        // An empty optional equals no format, so none of these entries is on while the picture
        // follows the batch.
        const bool on = own.format == format;
        rows << MenuRow::choice(label(format), on, [model, item, format, on] {
            if (!on)
                model->ownSettings().setOwnFormat(format, item, formatAction);
        });
    }
    return rows;
}

// `effective` serves only the wording of the steps; the actions set the quality and leave the
// format alone.
QList<MenuRow> qualityRows(AppModel* model, const BatchItem& item, const PictureSettings& own, OutputFormat effective)
{
    const CompressionSettings& batch = model->settings();
    QList<MenuRow> rows;
    rows << MenuRow::choice(QStringLiteral("Same as All (%1)").arg(percent(batch.quality)), !own.quality,
                            [model, item, on = !own.quality] {
                                if (!on)
                                    model->ownSettings().setOwnQuality(std::nullopt, item, qualityAction);
                            });
    rows << MenuRow::divider();
    for (const double step : PictureMenuItems::qualitySteps) {
        // A copy, so that qualityLabel() can word this step for the picture's format without
        // touching the batch's settings.
        CompressionSettings worded = batch;
        worded.format = effective;
        worded.quality = step;
        // Compared as shown, in whole per cent: an own quality of 0.749 turns the 75 entry on, and
        // choosing that entry then leaves 0.749 in place. An own 0.8 matches no step, so no entry
        // is on.
        const bool on = own.quality && percent(*own.quality) == percent(step);
        rows << MenuRow::choice(QStringLiteral("%1 · %2").arg(percent(step)).arg(worded.qualityLabel()), on,
                                [model, item, step, on] {
                                    if (!on)
                                        model->ownSettings().setOwnQuality(step, item, qualityAction);
                                });
    }
    rows << MenuRow::divider();
    rows << MenuRow::entry(QStringLiteral("Other…"), [model, item] { model->ownSettings().openOwnSettings(item); });
    return rows;
}

}

PictureMenuItems pictureMenu(AppModel& model, const BatchItem& item, std::function<void()> onRenameOne,
                             std::function<void()> onRenameTicked)
{
    return PictureMenuItems{&model, item, std::move(onRenameOne), std::move(onRenameTicked)};
}

QList<BatchItem> PictureMenuItems::targets() const
{
    // Without a model the selection is not asked and the picture stands alone.
    if (!model || !model->selection().contains(item.id))
        return {item};
    return model->selecting().selectedItems();
}

QList<MenuRow> PictureMenuItems::rows() const
{
    if (!model)
        return {};
    // The local pointer hides the member so that the lambdas below capture the pointer itself and
    // not `this`; they stay valid after this PictureMenuItems is gone.
    AppModel* const model = this->model;
    const int id = item.id;
    const QList<BatchItem> targets = this->targets();
    const int count = int(targets.size());
    const bool ticked = model->selection().contains(id);
    const bool failed = item.status.is(ItemStatus::Kind::failed);
    const PictureSettings own = model->ownSettings().currentOwnSettings(item);
    // The picture's own format wins over the batch's, so an own png makes the Quality flag below
    // false whatever the batch is set to.
    const OutputFormat effective = own.format.value_or(model->settings().format);
    const bool hasOutputs = model->settings().hasOutputs();

    QList<MenuRow> rows;
    if (failed) {
        rows << MenuRow::entry(QStringLiteral("Try Again"), [model, id] { model->retry(id); });
        rows << MenuRow::divider();
    }
    rows << MenuRow::entry(QStringLiteral("Open"), [model, id] { model->preview().openPicture(id); });
    rows << MenuRow::entry(QStringLiteral("Before / After"),
                           [model, id] { model->preview().compareBeforeAfter(id); },
                           !failed);
    rows << MenuRow::entry(QStringLiteral("Crop…"), [model, id] { model->framing().openCrop(id); });
    rows << MenuRow::divider();
    rows << MenuRow::menu(QStringLiteral("Format"), formatRows(model, item, own), !hasOutputs);
    rows << MenuRow::menu(QStringLiteral("Quality"), qualityRows(model, item, own, effective),
                          !hasOutputs && effective != OutputFormat::png);
    rows << MenuRow::divider();

    // Save takes the targets as a set of ids, without order; the file manager entry gets the
    // ordered list. One ready target among several is enough for anyReady.
    QSet<int> ids;
    bool anyReady = false;
    for (const BatchItem& target : targets) {
        ids.insert(target.id);
        anyReady = anyReady || target.status.is(ItemStatus::Kind::ready);
    }
    rows << MenuRow::entry(pictureCountTitle(QStringLiteral("Save"), count, false),
                           [model, ids] { model->saving().saveSelected(ids); }, anyReady);
    // The count decides, not the tick: a single ticked picture still uses onRenameOne. An empty
    // function tests false and adds no entry.
    if (const std::function<void()>& rename = count >= 2 ? onRenameTicked : onRenameOne)
        rows << MenuRow::entry(pictureCountTitle(QStringLiteral("Rename"), count, true), rename);
    rows << MenuRow::entry(QStringLiteral("Show in File Manager"),
                           [model, targets] { model->saving().revealInFinder(targets); });
    rows << MenuRow::divider();
    // The ticked pictures go as one undoable removal, this one alone as its own; the model words
    // the notice and names the undo step either way.
    rows << MenuRow::entry(pictureCountTitle(QStringLiteral("Remove"), count, false), [model, id, ticked, ids] {
        // Empty only when the picture was ticked but selectedItems() returned nothing, as an
        // unticked picture is its own target.
        if (ids.isEmpty())
            return;
        // removeSelected() is given no ids, so it goes by the model's selection at the time of the
        // choice, while `ticked` dates from when the rows were built.
        if (ticked)
            model->pictures().removeSelected();
        else
            model->pictures().removeItem(id);
    });
    return rows;
}

void PictureMenuItems::addTo(QMenu& menu) const
{
    MenuPlan::addTo(menu, rows());
}

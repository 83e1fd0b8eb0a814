/*
 * Chooses the hero's content from the live model: which picture or batch it tells, which format
 * name goes with it, and which size is ready to show. stageHeroMode() prefers the focused picture
 * and queueHeroMode() tells the batch; both leave the texts to filesLine(), batchTally() or
 * batchTotalMode(). Preview sizes come through the lookups handed in, so the choice does not
 * depend on where they are kept. These two and failBlockPicture() require the main thread before
 * they read the model.
 */
#include "BrevixUI/Stage/HeroModes.h"

#include "BrevixUI/Stage/BatchTally.h"
#include "BrevixUI/Stage/HeroTexts.h"
#include "BrevixUI/Stage/StageActions.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/MainThread.h"

#include "BrevixCore/Settings/OutputRows.h"

Stage::PreviewLookups Stage::PreviewLookups::ownResultOnly()
{
    PreviewLookups lookups;
    lookups.result = [](const BatchItem& item, const ResultHold&) -> std::optional<qint64> {
        if (!item.revealURL())
            return std::nullopt;
        return item.resultBytes();
    };
    lookups.held = [](const BatchItem&) -> std::optional<qint64> { return std::nullopt; };
    return lookups;
}

QString Stage::shownFormatName(const AppModel& model)
{
    return HeroTexts::formatName(OutputRows::selected(model.outputRows().selectedOutputID(), model.settings()).format);
}

QString Stage::pictureFormatName(const AppModel& model, const BatchItem& picture)
{
    // With output rows the selected row decides the format, whatever the picture's own settings
    // say.
    if (model.settings().hasOutputs())
        return shownFormatName(model);
    // Its own settings as the rail holds them, before the engine has answered.
    const PictureSettings own = model.ownSettings().currentOwnSettings(picture);
    return HeroTexts::formatName(own.applied(model.settings()).format);
}

HeroBlock::Mode Stage::stageHeroMode(const AppModel& model, const PreviewLookups& previews)
{
    MainThread::require("Stage::stageHeroMode");
    const std::optional<BatchItem> picture = model.ownSettings().focusedPicture();
    if (!picture)
        return batchTally(model.measuring().maskedSnapshot(model.snapshot()));
    const QString format = pictureFormatName(model, *picture);
    // A current result wins even while work is going on; the held one steps in only during work
    // and is marked stale.
    if (const std::optional<qint64> bytes = previews.result(*picture, model.preview().splitPreviewHold(*picture)))
        return filesLine(*picture, format, bytes, false, false);
    const bool working = isWorking(model, *picture);
    if (working) {
        if (const std::optional<qint64> held = previews.held(*picture))
            return filesLine(*picture, format, held, true, false);
    }
    return filesLine(*picture, format, std::nullopt, false, working);
}

HeroBlock::Mode Stage::queueHeroMode(const AppModel& model)
{
    MainThread::require("Stage::queueHeroMode");
    const BatchSnapshot shown = model.measuring().maskedSnapshot(model.snapshot());
    // The total line counts from the unmasked snapshot; the masked one supplies only whether the
    // batch is shown as processing.
    if (model.measuring().gridSizes() == GridSizes::batchTotal)
        return batchTotalMode(model.snapshot(), shownFormatName(model), shown.isProcessing, model.measuring().lastBatchTotals());
    return batchTally(shown);
}

std::optional<BatchItem> Stage::failBlockPicture(const AppModel& model)
{
    MainThread::require("Stage::failBlockPicture");
    if (model.trouble())
        return std::nullopt;
    std::optional<BatchItem> picture = model.ownSettings().focusedPicture();
    // A lone picture stands in when none is focused, so its trouble shows without a choice being
    // made.
    if (!picture && model.snapshot().items.size() == 1)
        picture = model.snapshot().items.first();
    if (!picture || !AppModelPictures::hasTrouble(*picture))
        return std::nullopt;
    return picture;
}

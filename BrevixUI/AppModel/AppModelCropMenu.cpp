// The crop menu's commands on the cropping picture: moves, scale steps and their enabled rules.
// They work on the model's values, not on the stage's: the stage shows their effect when the
// picture's crop comes back. Moves and scale steps go through the run of keyboard nudges
// (AppModelCropGestures.cpp), so a quick series of them is one gesture and one undo step.

#include "BrevixUI/AppModel/AppModelFraming.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"

#include "BrevixCore/Pipeline/Geometry/Straighten.h"
#include "BrevixCore/Settings/CropSteps.h"

namespace {

struct Step
{
    int dx;
    int dy;
};

// Left, right, up, down, in the order of CropMove.
constexpr Step moveSteps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// The sizes the commands settle in: the straightened picture and the box; none without a
// cropping picture or a readable size.
struct Sizes
{
    QSizeF straightened;
    QSize box;
};

std::optional<Sizes> commandSizes(const AppModel& model)
{
    const std::optional<BatchItem> cropping = model.framing().croppingItem();
    const std::optional<QSize> target = model.framing().cropTargetSize();
    if (!cropping || !target)
        return std::nullopt;
    const QSize straightened = Straighten::fittedSize(target->width(), target->height(), model.framing().shownStraighten());
    const std::optional<PixelBox> exact = model.outputRows().effectiveBox(cropping);
    const QSize box = exact ? QSize(exact->width, exact->height) : straightened;
    return Sizes{QSizeF(straightened), box};
}

}

std::optional<PixelBox> AppModelFraming::cropCommandBox() const
{
    MainThread::require("AppModelFraming::cropCommandBox");
    const std::optional<Sizes> sizes = commandSizes(model());
    if (!sizes)
        return std::nullopt;
    return PixelBox{sizes->box.width(), sizes->box.height()};
}

CropChoice AppModelFraming::cropCommandCrop() const
{
    MainThread::require("AppModelFraming::cropCommandCrop");
    // The run's latest first: the model's own crop follows the engine a moment later.
    return m_cropKeyLatest.value_or(editedCrop());
}

bool AppModelFraming::canNudgeCrop() const
{
    MainThread::require("AppModelFraming::canNudgeCrop");
    return croppingItem() && cropCommandCrop().fit == CropChoice::Fit::fill && cropTargetSize();
}

bool AppModelFraming::canResetCrop() const
{
    MainThread::require("AppModelFraming::canResetCrop");
    return croppingItem() && cropCommandCrop() != CropChoice::centred();
}

void AppModelFraming::moveCrop(CropMove move)
{
    MainThread::require("AppModelFraming::moveCrop");
    const std::optional<Sizes> sizes = commandSizes(model());
    if (!sizes || cropCommandCrop().fit != CropChoice::Fit::fill)
        return;
    const Step step = moveSteps[int(move)];
    nudgeCrop([&](const CropChoice& from) {
        return CropSteps::moved(from, step.dx, step.dy, sizes->straightened, sizes->box);
    });
}

void AppModelFraming::stepCropScale(bool tighter)
{
    MainThread::require("AppModelFraming::stepCropScale");
    const std::optional<Sizes> sizes = commandSizes(model());
    if (!sizes || cropCommandCrop().fit != CropChoice::Fit::fill)
        return;
    nudgeCrop([&](const CropChoice& from) { return CropSteps::stepped(from, tighter, sizes->straightened, sizes->box); });
}

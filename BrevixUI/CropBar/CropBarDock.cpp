#include "BrevixUI/CropBar/CropBarDock.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/CropBar/StageBarMotion.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>

namespace CropBarDock {

CropBarHooks hooks(AppModel& model)
{
    // Every call names the cropping picture at the moment it runs; none runs without one.
    const auto withItem = [&model](auto&& run) {
        if (const std::optional<int> id = model.croppingItemID())
            run(*id);
    };
    CropBarHooks h;
    h.crop = [&model] { return model.framing().editedCrop(); };
    h.setCrop = [&model, withItem](const CropChoice& crop) { withItem([&](int id) { model.framing().setCrop(crop, id); }); };
    h.batchCount = [&model] { return int(model.snapshot().items.size()); };
    h.orientation = [&model] {
        const std::optional<int> id = model.croppingItemID();
        return id ? model.framing().shownOrientation(*id) : Orientation();
    };
    h.onTurn = [&model, withItem](Orientation o) {
        withItem([&](int id) { model.framing().setOrientation(o.turns, o.mirrored, id); });
    };
    h.straighten = [&model] { return model.framing().shownStraighten(); };
    h.onStraighten = [&model, withItem](double angle) { withItem([&](int id) { model.framing().straighten(angle, id); }); };
    h.onStraightenGesture = [&model](bool starts) {
        if (starts)
            model.framing().beginCropGesture();
        else
            model.framing().commitCropGesture();
    };
    h.onBack = [&model] { model.framing().cancelCrop(); };
    h.ownShape = [&model]() -> std::optional<SizeShape> {
        const std::optional<BatchItem> item = model.framing().croppingItem();
        if (!item)
            return std::nullopt;
        return model.outputRows().effectiveSettings(item).sizeShape();
    };
    h.onApplyToAll = [&model](const CropChoice& crop) {
        if (const std::optional<BatchItem> item = model.framing().croppingItem())
            model.framing().applyFramingToAll(crop, *item);
    };
    h.onClose = [&model] { model.setCroppingItemID(std::nullopt); };
    h.searchIsFocused = [&model] { return model.searchFocused(); };
    return h;
}

}

namespace {

// Whether showing or hiding the widget would do nothing (the toolkit's own test): asked with every
// snapshot of a running batch, where the fade's lookup is the costly part.
bool alreadyShownAs(const QWidget* widget, bool shown)
{
    return widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isHidden() == !shown;
}

}

QWidget* makeDockedCropBar(AppModel& model, DefaultsStore& store, QWidget* parent,
                           std::function<Stage::BarActions()> barActions)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    holder->hide();
    auto bar = std::make_shared<QPointer<CropBar>>();
    // None until the first look: the bar a window opens with is simply there, not faded in.
    auto wasCropping = std::make_shared<std::optional<bool>>();
    const auto follow = [holder, layout, bar, wasCropping, &model, &store, barActions] {
        const bool cropping = model.croppingItemID().has_value();
        if (cropping && (!*bar || *wasCropping != true)) {
            // A new crop session gets a fresh bar (its turn panel closed).
            delete bar->data();
            CropBarHooks hooks = CropBarDock::hooks(model);
            if (barActions) {
                hooks.onBack = [barActions, &model] { barActions().back([&model] { model.framing().cancelCrop(); }); };
                hooks.onClose = [barActions] { barActions().done(); };
            }
            // The shape menu only while the picture may keep settings of its own.
            if (model.ownSettings().pictureScopeAvailable())
                hooks.onPickOwnShape = [&model](SizeShape shape) { model.framing().setShape(shape); };
            *bar = new CropBar(std::move(hooks), true, store, holder);
            layout->addWidget(*bar, 0, Qt::AlignCenter);
        } else if (*bar) {
            (*bar)->refresh();
        }
        if (!wasCropping->has_value()) {
            *wasCropping = cropping;
            holder->setVisible(cropping);
        } else if (cropping != *wasCropping && barActions) {
            // A window that hands over its bar actions also moves this holder on its own spring
            // (a picture of the bar enters and leaves), so the holder only shows and hides.
            *wasCropping = cropping;
            holder->setVisible(cropping);
            if (!cropping)
                delete bar->data();
        } else if (cropping != *wasCropping) {
            *wasCropping = cropping;
            // The bar leaves with its fade and goes once it is out of sight.
            const bool reduced = DesignEnvironment::values(holder).reduceMotion;
            StageBarMotion::fade(holder, cropping, reduced, [bar, wasCropping] {
                if (*wasCropping == false)
                    delete bar->data();
            });
        } else if (!alreadyShownAs(holder, cropping) && !StageBarMotion::isFading(holder)) {
            // Whoever shows the holder (the strip does when it takes it) does not decide.
            holder->setVisible(cropping);
        }
        // The strip the holder was given places it (beside its own words), again whenever the
        // bar's size changes; it stays over the strip's other parts.
        if (cropping)
            holder->raise();
    };
    for (auto changed : {&AppModel::croppingItemIDChanged, &AppModel::snapshotChanged})
        QObject::connect(&model, changed, holder, follow);
    QObject::connect(&model.framing(), &AppModelFraming::liveStraightenChanged, holder, follow);
    QObject::connect(&model, &AppModel::searchFocusedChanged, holder, follow);
    follow();
    // Again once the owner has placed (and shown) the holder.
    QTimer::singleShot(0, holder, follow);
    return holder;
}

#include "BrevixUI/Hero/HeroPhotoFollow.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/Hero/HeroPhoto.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"

#include <QEvent>
#include <QPointer>

#include <functional>
#include <memory>

namespace {

// Whether the pointer is over the watched widget, as its enter and leave events tell.
class HoverWatch : public QObject
{
public:
    HoverWatch(QWidget* watched, std::function<void()> changed)
        : QObject(watched), m_changed(std::move(changed))
    {
        watched->installEventFilter(this);
        m_hovered = watched->underMouse();
    }

    bool hovered() const { return m_hovered; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            const bool hovered = event->type() == QEvent::Enter;
            if (hovered != m_hovered) {
                m_hovered = hovered;
                m_changed();
            }
        }
        return false;
    }

private:
    std::function<void()> m_changed;
    bool m_hovered = false;
};

// Recomputes the hero's inputs on every change of what its mode reads (the caller makes the
// first set). Its mode is a pass over the whole batch and each new one eases in: while a batch
// runs it follows snapshots at most a few times a second.
PlanRefresh* follow(HeroPhoto& hero, AppModel& model, const std::function<void()>& recompute)
{
    auto* refresh = new PlanRefresh(&hero, recompute);
    auto* pace = new SnapshotPace(model, refresh, [refresh] { refresh->request(); });
    const auto request = [pace] { pace->now(); };
    for (auto changed : {&AppModel::previewItemIDChanged, &AppModel::croppingItemIDChanged, &AppModel::settingsChanged,
                         &AppModel::troubleChanged})
        QObject::connect(&model, changed, refresh, request);
    for (auto changed : {&AppModelMeasuring::measuringNowChanged, &AppModelMeasuring::gridSizesChanged,
                         &AppModelMeasuring::lastBatchTotalsChanged, &AppModelMeasuring::lookedAtOnlyChanged,
                         &AppModelMeasuring::changedSinceLookedChanged})
        QObject::connect(&model.measuring(), changed, refresh, request);
    QObject::connect(&model.outputRows(), &AppModelOutputRows::selectedOutputIDChanged, refresh, request);
    // A picture's own format names its line before the engine has it.
    QObject::connect(&model.ownSettings(), &AppModelOwnSettings::heldOwnSettingsChanged, refresh, request);
    QObject::connect(&model, &AppModel::isSelectingChanged, refresh, request);
    return refresh;
}

}

namespace HeroPhotoFollow {

HeroPhotoPlan::Inputs inputs(const Stage::HeroPlan& plan)
{
    HeroPhotoPlan::Inputs in;
    in.mode = plan.mode;
    in.showsDiagnosis = plan.showsDiagnosis;
    in.stepsAside = plan.stepsAside;
    in.hidesHero = plan.hidesHero;
    in.compact = plan.compact;
    return in;
}

void grid(HeroPhoto& hero, AppModel& model, QWidget* sheet)
{
    QPointer<HeroPhoto> guarded(&hero);
    auto watch = std::make_shared<QPointer<HoverWatch>>();
    const auto recompute = [guarded, watch, &model] {
        if (!guarded)
            return;
        Stage::WindowState window;
        window.sheetHovered = *watch && (*watch)->hovered();
        guarded->setInputs(inputs(Stage::queueHero(model, window)));
    };
    QPointer<PlanRefresh> refresh = follow(hero, model, recompute);
    // Entering and leaving the sheet asks for new inputs like a change of the model.
    if (sheet)
        *watch = new HoverWatch(sheet, [refresh] {
            if (refresh)
                refresh->request();
        });
    recompute();
}

void openPicture(HeroPhoto& hero, AppModel& model, Stage::PreviewLookups previews,
    const std::function<void(std::function<void()>)>& watch)
{
    QPointer<HeroPhoto> guarded(&hero);
    const auto recompute = [guarded, &model, previews = std::move(previews)] {
        if (guarded)
            guarded->setInputs(inputs(Stage::stageHero(model, Stage::WindowState(), previews)));
    };
    QPointer<PlanRefresh> refresh = follow(hero, model, recompute);
    if (watch)
        watch([refresh] {
            if (refresh)
                refresh->request();
        });
    recompute();
}

}

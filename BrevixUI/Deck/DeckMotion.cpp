/*
 * Decides whether and how parts of the deck fade, then plays the fades. A timing without a value
 * means no animation, which is how reduced motion and the model's switches turn fades off. The
 * receipt fades on its own show and hide events, while the docked bar fades in on its holder's
 * show event and out on the model's cropping change. A playing flag keeps the events of a running
 * fade in from starting another.
 */
#include "BrevixUI/Deck/DeckMotion.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/Deck/DeckControls.h"
#include "BrevixUI/Deck/DeckView.h"
#include "BrevixUI/Look/SpringCurve.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QAbstractAnimation>
#include <QEvent>
#include <QPointer>

namespace {

constexpr int easeOutMs = 200;

MotionSpec easeOut()
{
    return MotionSpec{easeOutMs, QEasingCurve::OutQuad};
}

std::optional<MotionSpec> when(bool on, bool reduceMotion, const MotionSpec& motion)
{
    if (!on || reduceMotion)
        return std::nullopt;
    return motion;
}

bool reduces(const QWidget* view)
{
    return DesignEnvironment::values(view).reduceMotion;
}

// Watches one view's showing and hiding and plays a fade for each; its own hide-and-show while a
// fade in runs is not a change.
class ShowHideFade : public QObject
{
public:
    // The filter is a child of the view and goes with it, which keeps the plain pointer valid. The
    // timing is asked for anew at each fade, so a changed reduced-motion setting counts from the
    // next one.
    ShowHideFade(QWidget* view, std::function<std::optional<MotionSpec>()> timing)
        : QObject(view), m_view(view), m_timing(std::move(timing))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Under a hidden parent no fade is played. While a fade in runs, a real hide is passed
        // over as well, and the view goes without a fade.
        if (watched != m_view || m_playing || !m_view->parentWidget() || !m_view->parentWidget()->isVisible())
            return false;
        if (event->type() == QEvent::Show) {
            // Once the owner has placed it and given it its text, within this turn.
            QMetaObject::invokeMethod(this, [this] {
                // Checked again, since by the time the queued call runs the view may be hidden or
                // another fade under way.
                if (m_view->isVisible() && !m_playing)
                    play(true);
            }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Hide) {
            play(false);
        }
        return false;
    }

private:
    void play(bool in)
    {
        const std::optional<MotionSpec> timing = m_timing();
        if (!timing)
            return;
        m_playing = true;
        const ViewMotion motion{true, 1, false, *timing};
        const EnvironmentValues env = DesignEnvironment::values(m_view);
        QAbstractAnimation* running = in ? ViewTransition::enter(m_view, motion, env)
                                         : ViewTransition::leave(m_view, motion, env);
        // A fade in holds the flag until its animation finishes; a fade out, or no animation at
        // all, releases it at once so that the next show is noticed.
        if (in && running)
            connect(running, &QAbstractAnimation::finished, this, [this] { m_playing = false; });
        else
            m_playing = false;
    }

    QWidget* m_view;
    std::function<std::optional<MotionSpec>()> m_timing;
    bool m_playing = false;
};

}

namespace DeckMotion {

std::optional<MotionSpec> receipt(bool reduceMotion)
{
    return when(true, reduceMotion, easeOut());
}

std::optional<MotionSpec> selectionBar(bool selectionBarAnimates, bool reduceMotion)
{
    return when(selectionBarAnimates, reduceMotion, easeOut());
}

std::optional<MotionSpec> chrome(bool chromeAnimates, bool reduceMotion)
{
    return when(chromeAnimates, reduceMotion, SpringCurve::chrome());
}

std::optional<MotionSpec> dockedBar(bool chromeAnimates, bool reduceMotion)
{
    return when(chromeAnimates, reduceMotion, SpringCurve::dockedBar());
}

std::optional<MotionSpec> selectionBarChange(const AppModel& model, bool selectionFlipped, bool reduceMotion)
{
    return selectionFlipped ? selectionBar(model.selecting().selectionBarAnimates(), reduceMotion)
                            : chrome(model.selecting().chromeAnimates(), reduceMotion);
}

void fadeIn(QWidget* view, const std::optional<MotionSpec>& timing)
{
    if (timing && view && view->isVisible())
        ViewTransition::enter(view, ViewMotion{true, 1, false, *timing}, DesignEnvironment::values(view));
}

void fadeOut(QWidget* view, const std::optional<MotionSpec>& timing)
{
    if (timing && view && view->isVisible())
        ViewTransition::leave(view, ViewMotion{true, 1, false, *timing}, DesignEnvironment::values(view));
}

// Looks for the receipt among the deck's children, so the deck must already have built it; without
// one nothing is watched.
void followReceipt(DeckView* deck)
{
    auto* view = deck->findChild<DeckReceiptView*>();
    if (!view)
        return;
    new ShowHideFade(view, [view] { return receipt(reduces(view)); });
}

CentreMotion* followCentre(DeckView* deck, AppModel& model)
{
    return new CentreMotion(deck, model);
}

CentreMotion::CentreMotion(DeckView* deck, AppModel& model)
    : QObject(deck), m_deck(deck), m_model(model), m_cropping(model.croppingItemID().has_value())
{
    // Qt calls slots in the order they were connected, so an object made before the holder's own
    // connections hears of the end of cropping first.
    connect(&model, &AppModel::croppingItemIDChanged, this, &CentreMotion::croppingChanged);
}

// Null stops the watching. The old holder loses the filter first, so its later events no longer
// arrive here.
void CentreMotion::setCentre(QWidget* centre)
{
    if (m_centre)
        m_centre->removeEventFilter(this);
    m_centre = centre;
    if (centre)
        centre->installEventFilter(this);
}

void CentreMotion::croppingChanged()
{
    const bool cropping = m_model.croppingItemID().has_value();
    // Going from one cropped image straight to another changes the ID but not this flag, so the
    // bar does not fade out.
    if (cropping == m_cropping)
        return;
    m_cropping = cropping;
    // Leaving: the picture is taken now, while the bar is still in its holder.
    if (!cropping && m_centre && m_deck->isVisible())
        fadeOut(m_centre, dockedBar(m_model.selecting().chromeAnimates(), reduces(m_deck)));
}

bool CentreMotion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_centre && event->type() == QEvent::Show && !m_playing && m_deck->isVisible())
        // Once the holder has been placed, within this turn.
        QMetaObject::invokeMethod(this, [this] { playIn(); }, Qt::QueuedConnection);
    return false;
}

// Repeats the checks because it runs queued: the holder may be gone, hidden or already fading by
// now. A holder of empty size has nothing to draw and is passed over.
void CentreMotion::playIn()
{
    if (m_centre && m_centre->isVisible() && !m_playing) {
        const std::optional<MotionSpec> timing = dockedBar(m_model.selecting().chromeAnimates(), reduces(m_deck));
        if (timing && !m_centre->size().isEmpty()) {
            m_playing = true;
            QAbstractAnimation* running =
                ViewTransition::enter(m_centre, ViewMotion{true, 1, false, *timing}, DesignEnvironment::values(m_deck));
            if (running)
                connect(running, &QAbstractAnimation::finished, this, [this] { m_playing = false; });
            else
                m_playing = false;
        }
    }
}

}

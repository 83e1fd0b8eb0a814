// The deck's animations, each through the desktop's reduced-motion wish (none while it is on):
//   - the receipt comes and goes easing out over 0.2 s;
//   - the selection bar comes and goes easing out over 0.2 s when the selection filled or
//     emptied and the model's selection-bar switch is on; when a picture opened or closed, on the
//     chrome's spring (0.32 s, damping 0.82) while the model's chrome switch is on;
//   - the bar docked in the deck's middle comes and goes on its own spring (0.2 s, damping 0.85)
//     while the chrome switch is on.
// A change of layout turns both switches off, so switching between grid and list moves nothing.
// Main thread.
#pragma once

#include "BrevixUI/Look/ViewTransition.h"

#include <QObject>
#include <QPointer>

#include <optional>

class AppModel;
class DeckView;
class QWidget;

namespace DeckMotion {

std::optional<MotionSpec> receipt(bool reduceMotion);
std::optional<MotionSpec> selectionBar(bool selectionBarAnimates, bool reduceMotion);
std::optional<MotionSpec> chrome(bool chromeAnimates, bool reduceMotion);
std::optional<MotionSpec> dockedBar(bool chromeAnimates, bool reduceMotion);

// The motion the selection bar comes or goes with: `selectionFlipped` when the selection filled
// or emptied, else a picture opened or closed.
std::optional<MotionSpec> selectionBarChange(const AppModel& model, bool selectionFlipped, bool reduceMotion);

// Plays `view` fading in, or a picture of it fading out, with `timing`; nothing without one.
void fadeIn(QWidget* view, const std::optional<MotionSpec>& timing);
void fadeOut(QWidget* view, const std::optional<MotionSpec>& timing);

// The receipt's coming and going, on the deck's receipt view.
void followReceipt(DeckView* deck);
// The docked bar's coming and going. Call before the bar's own holder is made (so the picture of
// a leaving bar is taken before the holder empties), then give the holder with setCentre().
class CentreMotion;
CentreMotion* followCentre(DeckView* deck, AppModel& model);

}

class DeckMotion::CentreMotion : public QObject
{
public:
    CentreMotion(DeckView* deck, AppModel& model);
    void setCentre(QWidget* centre);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void croppingChanged();
    void playIn();

    DeckView* m_deck;
    AppModel& m_model;
    QPointer<QWidget> m_centre;
    bool m_cropping;
    bool m_playing = false;
};

#pragma once
// The controls that go with the split preview of one picture: the small bar (crop button,
// divider, and the compare toggle, the measure button or the spinner), the view switch, the
// one-line notice, and the Escape key that leaves the preview. Docked, only the bar shows,
// centred in theme colours; floating, the chrome lies over the picture and lets every press
// outside its controls through to the stage.
//
// Whether the original and the result can be shown decides most of it. The chrome learns that
// from the stage's pictures (setPictures) or, with a loader, looks it up off the main thread
// itself; until it knows, it shows nothing, and while it looks up another picture it keeps what
// it showed.
//
// The Escape anchor is a window shortcut that is off while the search field has the keyboard.
// One window holds one anchor: two would make the key ambiguous, so the main window's docked
// chrome is built without it and the floating one carries it.

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixUI/AppModel/ResultHold.h"
#include "BrevixUI/AppModel/ViewSegment.h"
#include "BrevixUI/SplitPreview/SplitPreviewChromePlan.h"
#include "BrevixUI/SplitPreview/StagePictures.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CropBarButton;
class DefaultsStore;
class MeasuringSpinner;
class QShortcut;
class StagePictureLoader;
class ViewSegControl;

class SplitPreviewChromeView : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> onCrop;    // none: no crop button
        std::function<void()> onMeasure; // none: no measure button
        std::function<void()> onClose;
        std::function<void(bool)> setComparing;
        std::function<void(ViewSegment)> setSegment;
    };

    struct Config
    {
        bool docked = false;
        bool showsBar = true;
        bool escapeAnchor = true;
    };

    struct State
    {
        BatchItem item;
        bool comparing = false;
        ViewSegment segment = ViewSegment::split;
        bool measuring = false;
        std::optional<ResultHold> hold;
        bool searchIsFocused = false;

        bool operator==(const State&) const = default;
    };

    // With a loader the chrome looks the pictures up itself; without one it waits for setPictures.
    SplitPreviewChromeView(DefaultsStore& store, Config config, Actions actions, StagePictureLoader* loader = nullptr,
        QWidget* parent = nullptr);

    void setState(const State& state);
    void setPictures(const StagePictures::Pictures& pictures);

    const SplitPreviewChrome::Plan& plan() const { return m_plan; }
    SplitPreviewChrome::Inputs inputs() const;
    QWidget* bar() const { return m_bar; }
    CropBarButton* cropButton() const { return m_crop; }
    CropBarButton* compareToggle() const { return m_compare; }
    CropBarButton* measureButton() const { return m_measure; }
    MeasuringSpinner* spinner() const { return m_spinner; }
    ViewSegControl* viewSwitch() const { return m_switch; }
    QWidget* notice() const { return m_notice; }
    QShortcut* escapeAnchor() const { return m_escape; }

    // The compare toggle's and the measure button's presses.
    void flipCompare();
    void startMeasure();

    QSize sizeHint() const override;

signals:
    void planChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void apply();
    void place();
    void reveal(QWidget* widget, bool shown, bool& wasShown);
    void setComparing(bool on);

    DefaultsStore& m_store;
    Config m_config;
    Actions m_actions;
    StagePictureLoader* m_loader = nullptr;
    State m_state;
    std::optional<StagePictures::Request> m_requested;
    std::optional<bool> m_originalReadable; // none until known
    bool m_resultReady = false;
    SplitPreviewChrome::Plan m_plan;

    QWidget* m_bar = nullptr;
    CropBarButton* m_crop = nullptr;
    QWidget* m_rule = nullptr;
    CropBarButton* m_compare = nullptr;
    CropBarButton* m_measure = nullptr;
    MeasuringSpinner* m_spinner = nullptr;
    ViewSegControl* m_switch = nullptr;
    QWidget* m_notice = nullptr;
    QShortcut* m_escape = nullptr;
    bool m_switchShown = false;
    bool m_noticeShown = false;
};

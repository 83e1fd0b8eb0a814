#pragma once
// The activity panel: whether automatic compression is live, what is being compressed now, the
// average saving since launch on a ring with three figures, the clipboard's last result with its
// Undo, the first refused folder, the four newest watch results with thumbnails, and a foot of
// Open, Pause or Resume (one switch for watch folders and the clipboard) and Settings.
//
// 320 wide at 100 % and wider in step with the text, held to the work area of its screen (less
// the edge its window draws around it), so that its words stay whole; its height follows its
// plan, up to the height it is held to (the room its window has): past that, its list (all but
// the foot) scrolls above the foot, which stays in view, with the overlay scroll bar shown all the
// while it scrolls. It owns nothing: it replans (once per event-loop turn) whenever either centre or the
// "automaticPaused" preference changes. Drawn opaque on "panel".
// The arc grows from 0 each time the panel is shown (at once when not animated or with reduced
// motion); the runner and the breathing halo run only while shown. While shown and animated, the
// compressing block and the newest-result rows slide and fade in and out (ActivityMotion); a
// panel coming on screen shows everything in place at once. While shown, the ages of the results
// are written again as each one turns ("now" to "1m", "1m" to "2m"), at least once a minute.
// Thumbnails of the outputs are decoded small on the thumbnail pool, once per output, never on the
// main thread. Main thread.

#include "BrevixUI/ActivityPanel/ActivityFootButton.h"
#include "BrevixUI/ActivityPanel/ActivityMotion.h"
#include "BrevixUI/ActivityPanel/ActivityPlan.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ClipboardCenter;
class DefaultsStore;
class QScrollArea;
class MeasuringSpinner;
class QPainter;
class RailGhostButton;
class QVariantAnimation;
class ThumbnailExecutor;
class WatchCenter;

class ActivityPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 320; // at 100 %
    // The width at a text scale (1 at 100 %): 320 points grown in step with the text, never wider
    // than `most`.
    static int widthAt(double scale, int most);

    struct Actions
    {
        std::function<void()> open;     // brings up the main window and activates the application
        std::function<void()> settings; // the Settings window, on the pane it showed last
    };

    // Both centres and the store must outlive the panel. `animated`: the ring moves its arc (the
    // live panel); still renderings pass false. No executor: the application's thumbnail pool.
    ActivityPanel(WatchCenter& center, ClipboardCenter& clipboard, DefaultsStore& store, bool animated,
                  Actions actions, std::shared_ptr<ThumbnailExecutor> executor = {}, QWidget* parent = nullptr);
    ~ActivityPanel() override;

    const ActivityPlan::Plan& plan() const { return m_plan; }
    // Replans now (the panel otherwise waits for the end of the event-loop turn).
    void replan();

    // What the moving parts draw now.
    double shownFraction() const { return m_shown; }
    double runnerPhase() const { return m_phase; }
    bool breathing() const;
    double haloScale() const { return m_halo; }
    // The compressing block's way in (0 away, 1 in place) and the frame drawn for it.
    double compressingProgress() const { return m_blockProgress; }
    ActivityMotion::BlockFrame compressingFrame() const;
    // The rows' way from the last list to the plan's (1 settled) and the frame drawn for them.
    double recentProgress() const { return m_rowsProgress; }
    ActivityMotion::RowsFrame recentFrame() const;

    // Where the saving ring lies: a square, 120 points at 100 % and grown with the text.
    QRectF ringRect() const;

    // The loaded thumbnail of an output; null until it is in (and for one that cannot be read).
    QImage thumbnail(const QString& output) const { return m_thumbs.value(output); }
    bool thumbnailAsked(const QString& output) const { return m_thumbs.contains(output); }

    FootButton* openButton() const { return m_open; }
    FootButton* pauseButton() const { return m_pause; }
    FootButton* settingsButton() const { return m_settings; }
    RailGhostButton* undoButton() const { return m_undo; }
    MeasuringSpinner* spinner() const { return m_spinner; }

    // The clock the ages are written against.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // Whether a replan waits for the next age to turn (only while shown, with results).
    bool agesTicking() const;

    QSize sizeHint() const override;
    // The whole panel's height, foot included, as if nothing were held.
    int contentHeight() const;
    // Held to at most `height`: a taller panel keeps its foot in view and scrolls its list. Never
    // below the foot with a sliver of the list over it.
    void setMostHeight(int height);
    int mostHeight() const { return m_mostHeight; }
    // The part above the foot that scrolls, and the foot's top (the rule over it) in the panel.
    QScrollArea* list() const { return m_scroll; }
    int footTop() const;
    // The width it takes now: widthAt() the text scale, within the room across its screen.
    int panelWidthNow() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    class List;
    struct Layout;
    Layout layout() const;
    // The list's parts, as the List draws them.
    void paintList(QPainter& painter) const;
    // The panel's parts, top to bottom (ActivityPanelPaint.cpp); each starts at `y`, and the
    // header and the ring give where the next part starts.
    struct Inks;
    double paintHeader(QPainter& painter, const Layout& l, const Inks& inks, double y) const;
    double paintRing(QPainter& painter, const Layout& l, const Inks& inks, double y) const;
    void paintCells(QPainter& painter, const Layout& l, const Inks& inks, double y) const;
    void paintCompressing(QPainter& painter, const Layout& l, const Inks& inks, double y) const;
    void paintClipboard(QPainter& painter, const Layout& l, const Inks& inks, double y) const;
    void paintRecent(QPainter& painter, const Layout& l, const Inks& inks, double y) const;
    // Draws the panel again, its list with it (the list covers the panel, which then draws only
    // what lies outside it).
    void redraw();
    void scheduleReplan();
    // Replans when the soonest age turns.
    void scheduleAges();
    void place();
    // The animations' curves and what each drives (ActivityPanelAnimation.cpp).
    void setUpMotion();
    void startMotion(bool onShow);
    void stopMotion();
    // Starts the block's and the rows' moves towards the new plan, or puts them in place.
    void moveBlocks(const ActivityPlan::Plan& previous);
    void settleBlocks();
    double compressingColumn() const;
    double recentRowHeight() const;
    bool reduceMotion() const;
    double scale() const;
    // The work area's width on its screen, less the edge of the window it sits in.
    int roomAcross() const;
    void askThumbnails();

    WatchCenter& m_center;
    ClipboardCenter& m_clipboard;
    DefaultsStore& m_store;
    bool m_animated;
    Actions m_actions;
    std::shared_ptr<ThumbnailExecutor> m_executor;
    quint64 m_owner;
    int m_mostHeight;
    ActivityPlan::Plan m_plan;
    bool m_replanQueued = false;
    bool m_onScreen = false;
    QTimer* m_ages;

    double m_shown = 0;
    double m_phase = 0;
    double m_halo = 1;
    QVariantAnimation* m_ring;
    QVariantAnimation* m_runner;
    QVariantAnimation* m_breath;
    QVariantAnimation* m_block;
    QVariantAnimation* m_rows;
    double m_blockProgress = 0;
    QString m_blockText; // kept while the block leaves
    QList<ActivityPlan::RecentLine> m_rowsFrom;
    double m_rowsProgress = 1;

    QHash<QString, QImage> m_thumbs;
    std::shared_ptr<std::atomic<bool>> m_gone;

    List* m_list;
    QScrollArea* m_scroll;
    FootButton* m_open;
    FootButton* m_pause;
    FootButton* m_settings;
    RailGhostButton* m_undo;
    MeasuringSpinner* m_spinner;
};

// The window-filling editor of one watermark: the top bar over a row of the stage column, a 1 px
// "borderStrong" rule and the 300 px side panel, all on "canvas"; spoken as one container,
// "Watermark editor". It edits nothing itself: every control writes to the app model and every
// part reads back from it, at most once per turn of the event loop. `interactive` is false in
// still renderings: the stage then draws at once and the panel does not scroll.
//
// The editor takes the keyboard itself as it comes on screen (unless a field of it already has
// it), with no ring showing: Left and Right step the pictures at once, as they do on the stage,
// and the first Tab reaches the top bar, Backtab the panel's last control, as the editor reads.
#pragma once

#include <QWidget>

class AppModel;
class PlanRefresh;
class ThumbnailCache;
class WatermarkEditorTopBar;
class WatermarkPanel;
class WatermarkStageColumn;

class WatermarkEditor : public QWidget {
    Q_OBJECT

public:
    static constexpr int panelWidth = 300; // at 100 %; wider with larger text, as the rail
    static constexpr int ruleWidth = 1;
    static constexpr const char* accessibleTitle = "Watermark editor";

    WatermarkEditor(AppModel& model, ThumbnailCache& thumbnails, bool interactive, QWidget* parent = nullptr);
    // The editor for a main window's region: its strip shares the enclosing window's thumbnail
    // cache, or has one of its own outside a main window.
    static WatermarkEditor* inWindow(AppModel& model, bool interactive, QWidget* parent);

    WatermarkEditorTopBar* topBar() const { return m_topBar; }
    WatermarkStageColumn* stageColumn() const { return m_column; }
    WatermarkPanel* panel() const { return m_panel; }
    // Brings the parts up to date with the model now rather than at the next turn.
    void refreshNow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    AppModel& m_model;
    WatermarkEditorTopBar* m_topBar;
    WatermarkStageColumn* m_column;
    WatermarkPanel* m_panel;
    PlanRefresh* m_refresh;
};

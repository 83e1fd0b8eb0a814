// The editor's top bar, 52 high on "panel" with a 1 px "border" line along its bottom: a 60 px
// space, "Watermark" (17 px semibold), the kicker ("· " and the name, 13 px in the quiet ink, one
// line, cut at the tail; only while an edit is open), room, then Cancel (Escape) and Done
// (Ctrl+Return, from any field of the window). Cancel drops the edit and what it showed; Done asks
// the model to save, which either closes the editor or shows the problem. Neither is ever disabled.
#pragma once

#include <QWidget>

class AppModel;
class EditorBarButton;
class RailTextLine;

class WatermarkEditorTopBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 52;
    static constexpr int padding = 16;
    static constexpr int spacing = 8;
    static constexpr int leadingSpace = 60;
    static constexpr double titleSize = 17;
    static constexpr double kickerSize = 13;

    WatermarkEditorTopBar(AppModel& model, QWidget* parent = nullptr);

    // The kicker as the plan gives it; none hides it.
    void setKicker(const QString& kicker, bool shown);
    RailTextLine* title() const { return m_title; }
    RailTextLine* kicker() const { return m_kicker; }
    EditorBarButton* cancelButton() const { return m_cancel; }
    EditorBarButton* doneButton() const { return m_done; }

    // Cancel's work: the problem, the edit and the font preview go, in that order.
    static void cancel(AppModel& model);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RailTextLine* m_title;
    RailTextLine* m_kicker;
    EditorBarButton* m_cancel;
    EditorBarButton* m_done;
};

// The side panel of the watermark editor, on "panel": padded 20 at the top and sides and 12 at the
// bottom, scrolling only when interactive (a still rendering lays it out whole from the top). While
// an edit is open it holds three groups: "Name", "Watermark type" (8 below the name) and
// "Position" (20 above); with none open it is an empty column. It keeps no copy of the mark: each
// control reads the edit from the app model and writes changes back through it, and the panel
// follows the model's edit and problem at most once per turn.
#pragma once

#include <QWidget>

class AppModel;
class PlanRefresh;
class RailGroup;
class ScrollIfInteractive;
class WatermarkKindSection;
class WatermarkNameField;

class WatermarkPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int paddingTop = 20;
    static constexpr int paddingSides = 20;
    static constexpr int paddingBottom = 12;
    static constexpr int belowName = 8;
    static constexpr int abovePosition = 20;

    WatermarkPanel(AppModel& model, bool interactive, QWidget* parent = nullptr);

    void refreshNow();
    ScrollIfInteractive* scroller() const { return m_scroller; }
    QWidget* groups() const { return m_groups; }
    RailGroup* nameGroup() const { return m_nameGroup; }
    RailGroup* kindGroup() const { return m_kindGroup; }
    RailGroup* positionGroup() const { return m_positionGroup; }
    WatermarkNameField* nameField() const { return m_name; }
    WatermarkKindSection* kindSection() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    AppModel& m_model;
    PlanRefresh* m_refresh;
    ScrollIfInteractive* m_scroller;
    QWidget* m_groups;
    RailGroup* m_nameGroup;
    RailGroup* m_kindGroup;
    RailGroup* m_positionGroup;
    WatermarkNameField* m_name;
    WatermarkKindSection* m_kind;
    bool m_shown = false; // the first refresh puts the view up and announces nothing
};

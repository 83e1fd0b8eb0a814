// The logo kind's section of the watermark panel, over the app model's open edit: "Choose a
// picture…" and its hint while the mark holds no picture; once it holds one, the logo's row (its
// badge, its name and "Change…"), "Kept inside the watermark", "Drop white background" for a
// bitmap logo and "Shadow". It keeps no copy of the mark: the switches write a changed copy of the edit back, and
// every change of the edit redraws the section in place. Main thread.
#pragma once

#include "BrevixUI/WatermarkEditor/ImageSectionPlan.h"

#include <QFuture>
#include <QWidget>

class AppModel;
class DefaultsStore;
class LogoBadge;
class LogoNameLine;
class PlanRefresh;
class RailGhostButton;
class RailHint;
class SettingsSwitch;

class ImageSection : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowGap = 8;

    ImageSection(AppModel& model, QWidget* parent = nullptr);

    const ImageSectionPlan& plan() const { return m_plan; }
    // Redraws now from the model instead of at the next turn of the event loop.
    void syncNow();

    RailGhostButton* chooseButton() const { return m_choose; }
    RailGhostButton* changeButton() const { return m_change; }
    LogoBadge* badge() const { return m_badge; }
    LogoNameLine* nameLine() const { return m_name; }
    SettingsSwitch* dropWhiteSwitch() const { return m_dropWhite; }
    SettingsSwitch* shadowSwitch() const { return m_shadow; }
    // The rows as they come and go: the empty state's button and hint; the logo's row, its line and
    // its switches; the white-background row among them.
    QWidget* emptyRows() const { return m_empty; }
    QWidget* logoRows() const { return m_logo; }
    QWidget* dropWhiteRow() const { return m_dropWhiteRow; }

    // The last logo read started from this section (finished when none is running).
    const QFuture<void>& reading() const { return m_reading; }

private:
    void sync();
    void choose();
    void writeSwitch(bool Watermark::*field, bool on);

    AppModel& m_model;
    PlanRefresh* m_refresh;
    ImageSectionPlan m_plan;
    QWidget* m_empty;
    QWidget* m_logo;
    QWidget* m_dropWhiteRow;
    RailGhostButton* m_choose;
    RailGhostButton* m_change;
    LogoBadge* m_badge;
    LogoNameLine* m_name;
    SettingsSwitch* m_dropWhite;
    SettingsSwitch* m_shadow;
    QFuture<void> m_reading;
};

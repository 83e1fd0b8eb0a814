// The QR kind's section of the watermark panel, over the app model's open edit: the web address,
// the label under the code (taken only while it still fits under the code), the module Shape and
// the Centre, and while the centre is initials the initials (four characters at most) and their
// font row. It keeps no copy of the mark: every control writes a changed copy of the edit back,
// and every change of the edit redraws the section in place. Main thread.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"
#include "BrevixUI/WatermarkEditor/QRSectionPlan.h"

#include <QWidget>

class AppModel;
class PlanRefresh;
class RailField;
class RailSegmentedView;

class QRSection : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowGap = 8;

    QRSection(AppModel& model, QWidget* parent = nullptr);

    const QRSectionPlan& plan() const { return m_plan; }
    void syncNow();

    RailField* addressField() const { return m_address; }
    RailField* labelField() const { return m_label; }
    RailField* initialsField() const { return m_initials; }
    RailSegmentedView* shapeControl() const { return m_shape; }
    RailSegmentedView* centreControl() const { return m_centre; }
    // The initials field and the font row under it, shown while the centre is initials.
    QWidget* initialsRows() const { return m_initialsRows; }
    QWidget* fontRow() const { return m_fontRow; }

private:
    void sync();
    Watermark shownMark() const;
    template <typename Edit>
    void edit(Edit change);
    void writeLabel(const QString& typed);
    void writeInitials(const QString& typed);

    AppModel& m_model;
    PlanRefresh* m_refresh;
    QRSectionPlan m_plan;
    RailField* m_address;
    RailField* m_label;
    RailField* m_initials;
    RailSegmentedView* m_shape;
    RailSegmentedView* m_centre;
    QWidget* m_initialsRows;
    QWidget* m_fontRow;
};

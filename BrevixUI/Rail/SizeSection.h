// The body of the rail's Size group, for the batch (the selected output's size when the batch has
// extra outputs; "Apply to all" and the crop start stay the batch's) or for the one picture in
// view. It keeps no settings: every control reads the app model and writes through its
// operations, and the section redraws at most once per event-loop turn after the model changes,
// keeping each control's widget while it stays in the plan (a drag or a typed size survives).
//
// A batch drag of the long-edge slider is bracketed by isAdjusting and the model's drag baseline,
// so it becomes one "Resize" step; a picture's drag only holds its settings back. The batch pills
// watch the shape they show: a change to anything but Auto while they are shown (a pill, undo, a
// preset, another output) opens the crop stage on the picture in view, so the new frame shows at
// once; the shape they first show opens nothing. A picture's pill opens it on every press.
#pragma once

#include "BrevixCore/Batch/PlaceTally.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/SizeShape.h"
#include "BrevixUI/Rail/RailSectionBody.h"
#include "BrevixUI/Rail/SizeSectionPlan.h"

#include <optional>

class AppModel;
class CustomSizeFields;
class DefaultsStore;
class NinePointGrid;
class RailHint;
class RailShapePills;
class RailSlider;
class RailValue;
class SettingsSwitch;

class SizeSection : public RailSectionBody {
    Q_OBJECT

public:
    enum class Scope { batch, picture };

    SizeSection(Scope scope, AppModel& model, DefaultsStore& store, QWidget* parent = nullptr);

    // After a shape change: opens the crop stage on the picture in view, if there is one and the
    // shape is not Auto.
    static void openCropStage(AppModel& model, SizeShape shape);

    Scope scope() const { return m_scope; }
    const QList<SizeSectionElement>& elements() const { return m_elements; }
    // The widget of a part while it is shown.
    QWidget* part(SizeSectionPart part) const;

    SettingsSwitch* applyToAllSwitch() const;
    RailShapePills* shapePills() const;
    RailValue* longEdgeValue() const;
    RailSlider* longEdgeSlider() const;
    CustomSizeFields* customSizeFields() const;
    RailHint* exactSizeHint() const;
    SettingsSwitch* cropStartSwitch() const;
    NinePointGrid* cropStartGrid() const;

protected:
    QList<RailPiece> pieces() override;
    void didSync() override;

private:
    struct Inputs;
    Inputs inputs() const;
    QList<SizeSectionElement> planFor(const Inputs& now) const;
    QString signature(SizeSectionPart part, const Inputs& now) const;
    QWidget* make(SizeSectionPart part, const Inputs& now);
    void refresh(SizeSectionPart part, QWidget* widget, const Inputs& now);

    Scope m_scope;
    AppModel& m_model;
    DefaultsStore& m_store;
    QList<SizeSectionElement> m_elements;
    // The shape the edited settings had at the last redraw, and the one the batch pills showed
    // before it; none while they were not shown.
    SizeShape m_syncedShape = SizeShape::automatic;
    std::optional<SizeShape> m_shownShape;
    // Whether each picture keeps its exact size, under the batch settings it was found with.
    mutable BatchItems::PlaceTally<bool> m_keepsExactSize;
    mutable int m_picturesKeepingExactSize = 0;
    mutable std::optional<CompressionSettings> m_exactSizeBatch;
};

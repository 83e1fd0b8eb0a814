// The Watermark group's content, for the batch or for the picture in view: the setup button while
// there is nothing to choose, else the pop-up of saved watermarks with Edit, Duplicate and Delete
// under it; then the batch's count of pictures with their own watermark, or the picture's note
// with the batch's watermark and "Use batch". Every choice goes to the model; the section follows
// it and redraws at most once per event-loop turn.
#pragma once

#include "BrevixUI/Rail/RailOwnLines.h"
#include "BrevixUI/Rail/WatermarkSectionPlan.h"

#include <QPointer>
#include <QWidget>

class AppModel;
class DefaultsStore;
class PlanRefresh;
class QVBoxLayout;
class WatermarkActionsRow;
class WatermarkPopupButton;
class WatermarkSetupButton;

class WatermarkSection : public QWidget {
    Q_OBJECT

public:
    WatermarkSection(AppModel& model, DefaultsStore& store, WatermarkSectionScope scope, QWidget* parent = nullptr);

    WatermarkSectionScope scope() const { return m_scope; }
    const WatermarkSectionState& state() const { return m_state; }
    WatermarkSetupButton* setupButton() const { return m_setup; }
    WatermarkPopupButton* popup() const { return m_popup; }
    WatermarkActionsRow* actionsRow() const { return m_actions; }
    RailOwnCount* countLine() const { return m_count; } // none while there is no line
    RailOwnNote* note() const { return m_note; }        // none while the picture has no own watermark

    // Redraws now instead of on the next turn (tests, proofs).
    void syncNow();
    // Whether the watermark editor can open in this window; while it cannot, the setup button
    // is disabled and its tip says why.
    void setEditorAvailable(bool available);

private:
    void sync();
    void pick(const std::optional<QUuid>& id);

    AppModel& m_model;
    DefaultsStore& m_store;
    WatermarkSectionScope m_scope;
    PlanRefresh* m_refresh;
    QVBoxLayout* m_column;
    WatermarkSectionState m_state;
    WatermarkSetupButton* m_setup;
    WatermarkPopupButton* m_popup;
    WatermarkActionsRow* m_actions;
    QPointer<RailOwnCount> m_count;
    QPointer<RailOwnNote> m_note;
    QString m_noteLabel;
};

// The body of the rail's Outputs group: the "Several files each" switch and, while it is on, one
// OutputRow per output, the selected output's Name and Ending fields, "Add an output", the
// "Save into" choice and the example name of the selected output's file. It keeps no settings:
// every value is read from the model and every edit replaces the batch settings (no undo step).
// Follows the model and redraws at most once per event-loop turn; rows keep their widgets by
// output id, so hover and focus survive a redraw. Main thread.
#pragma once

#include "BrevixCore/Settings/SaveLayout.h"
#include "BrevixUI/Rail/OutputsPlan.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppModel;
class PlanRefresh;
class DefaultsStore;
class OutputRow;
class QAbstractButton;
class QVBoxLayout;
class RailField;
class RailHint;
class RailSegmentedView;
class SettingsSwitch;

class OutputsSection : public QWidget {
    Q_OBJECT

public:
    static constexpr int nameGap = 4;
    static constexpr int addGap = 8;
    static constexpr int saveIntoGap = 12;

    OutputsSection(AppModel& model, DefaultsStore& store, QWidget* parent = nullptr);

    SettingsSwitch* severalSwitch() const { return m_switch; }
    // The part shown only while the batch has outputs.
    QWidget* outputsPart() const { return m_outputsPart; }
    QList<OutputRow*> rows() const;
    RailField* nameField() const { return m_name; }
    RailField* endingField() const { return m_ending; }
    QAbstractButton* addButton() const { return m_add; }
    RailSegmentedView* saveInto() const { return m_saveInto; }
    RailHint* example() const { return m_example; }

    // Redraws at once instead of on the next turn (tests, proofs).
    void syncNow();

private:
    void syncRows(const QList<OutputsPlan::Row>& plan);
    void writeField(OutputsPlan::Field field, const QString& text);
    void select(const QString& id);
    void toggle(const QString& id);
    void remove(const QString& id);
    void move(qsizetype from, qsizetype to);
    void addOutput();
    void setSaveInto(SaveLayout layout);

    AppModel& m_model;
    DefaultsStore& m_store;
    SettingsSwitch* m_switch;
    QWidget* m_outputsPart;
    QVBoxLayout* m_rowStack;
    QHash<QString, QPointer<OutputRow>> m_rows;
    QStringList m_rowOrder;
    RailField* m_name;
    RailField* m_ending;
    QAbstractButton* m_add;
    RailSegmentedView* m_saveInto;
    RailHint* m_example;
    // The output the fields edit, as resolved at the last redraw.
    QString m_fieldID;
    PlanRefresh* m_refresh;
};

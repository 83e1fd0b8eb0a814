// "Fit under a size": the field's text and unit the rail keeps while it lives (RailTargetField),
// their reading into the edited output's or the picture's byte target, and the row that edits
// them: a 70-wide field, the MB / KB menu and, for the batch, the warning of files that still do
// not fit the batch's own target.
//
// Only the user's edits write a target. Bringing the field in line with a target set elsewhere
// (a preset, an undo, opening a picture) changes the text and unit but writes nothing, so it
// never rounds a target to the field's six digits, never forgets the preset that set it and
// never gives a picture an own target it did not ask for.
#pragma once

#include "BrevixUI/Rail/TargetUnit.h"
#include "BrevixUI/SettingsRail/ScaledTextWidget.h"

#include <QObject>
#include <QWidget>

class AppModel;
class DefaultsStore;
class QComboBox;
class RailField;
class RailTextLine;

// The field's state, one per rail, shared by the batch and the picture groups.
class RailTargetField : public QObject {
    Q_OBJECT

public:
    // The rail's state: made on first use as a child of `rail`, so it lives as long as the rail.
    static RailTargetField& of(QObject* rail);

    const TargetFieldState& state() const { return m_state; }
    void setState(const TargetFieldState& state);

    // The target the field describes, written as the user's edit: the picture's own target in
    // the picture scope, else the edited output's. A text that gives no count writes nothing.
    void commit(AppModel& model) const;
    // Brings the field in line with the target in effect; writes nothing.
    void refresh(const AppModel& model);
    // What turning the switch on asks for: the field's count, else a megabyte.
    qint64 bytesForSwitch() const;

signals:
    void changed();

private:
    explicit RailTargetField(QObject* rail);

    TargetFieldState m_state;
};

// The byte target in effect: the picture's while the rail edits it, else the edited output's.
qint64 targetInEffect(const AppModel& model);

// "3 files won’t fit": 11 pt medium on a 14-point line in the warning ink, scaled by the text
// scale; empty draws nothing.
class RailWarningLine : public ScaledTextWidget {
    Q_OBJECT

public:
    RailWarningLine(DefaultsStore& store, QWidget* parent = nullptr);

    QColor inkColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TargetSizeRow : public QWidget {
    Q_OBJECT

public:
    TargetSizeRow(AppModel& model, RailTargetField& field, bool showsWarning, DefaultsStore& store,
                  QWidget* parent = nullptr);

    RailField* field() const { return m_field; }
    QComboBox* unitMenu() const { return m_unit; }
    RailWarningLine* warning() const { return m_warning; } // none in the picture scope

    // Shows the field's state and the count of files over the batch's target.
    void sync();

private:
    void showState();

    AppModel& m_model;
    RailTargetField& m_state;
    RailField* m_field;
    QComboBox* m_unit;
    RailWarningLine* m_warning = nullptr;
};

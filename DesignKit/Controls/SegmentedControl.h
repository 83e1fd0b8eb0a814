// DKSegmentedControl: one value out of a short list of options, the segments side by side in a
// recessed well. A press writes the option's value into the selection, also when it is already
// the selection (selectionWritten fires each time); nothing animates.
//
// Keyboard: each segment is a Tab stop (a click never takes focus), Space or Enter presses it and
// the arrows move to the neighbouring segment, stopping at the ends. Accessibility: the well is a
// group named by the label; each segment a button with the option's label, the chosen one marked
// selected.
#pragma once

#include "DesignKit/Controls/SegmentedPlan.h"
#include "DesignKit/ViewPattern/KeyedWidgets.h"

#include <QAbstractButton>
#include <QWidget>

class DKSegmentedControl;

// One segment, painted from its face in the control's plan.
class DKSegment : public QAbstractButton {
    Q_OBJECT

public:
    DKSegment(const QString& value, DKSegmentedControl* control);

    QString value() const { return m_value; }
    bool isSelected() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_value;
    DKSegmentedControl* m_control;
};

class DKSegmentedControl : public QWidget {
    Q_OBJECT

public:
    DKSegmentedControl(const QString& label, const QList<SegmentOption>& options, const QString& selection,
                       QWidget* parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    QList<SegmentOption> options() const { return m_options; }
    void setOptions(const QList<SegmentOption>& options);
    QString selection() const { return m_selection; }
    // The caller's value; one that matches no option raises none.
    void setSelection(const QString& selection);

    SegmentedPlan plan() const;
    DKSegment* segment(const QString& value) const { return m_segments.widget(value); }
    // Presses the segment of `value` as a click would.
    void press(const QString& value);
    // Moves the keyboard to the segment before (-1) or after (1) that of `value`; none past the ends.
    void focusNeighbour(const QString& value, int direction);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void selectionWritten(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void reconcile();
    void placeSegments();

    QString m_label;
    QList<SegmentOption> m_options;
    QString m_selection;
    KeyedWidgets<QString, DKSegment> m_segments;
    QList<DKSegment*> m_order;
};

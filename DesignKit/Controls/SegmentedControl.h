// DKSegmentedControl: one value out of a short list of options, the segments side by side in a
// recessed well. A press writes the option's value into the selection, also when it is already
// the selection (selectionWritten fires each time); nothing animates.
//
// Keyboard: the control is one Tab stop, on the chosen segment (the first while none is chosen);
// a click never takes focus. The arrows choose the neighbouring segment, stopping at the ends,
// Home and End the first and the last, and the keyboard goes with the choice; Space or Enter
// presses the segment it is on. Accessibility: the well is a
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
    // Chooses the segment before (-1) or after (1) that of `value`, or the one at `index`, and
    // moves the keyboard to it; nothing past the ends.
    void chooseNeighbour(const QString& value, int direction);
    void chooseAt(qsizetype index);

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
    void refreshTabStop();

    QString m_label;
    QList<SegmentOption> m_options;
    QString m_selection;
    KeyedWidgets<QString, DKSegment> m_segments;
    QList<DKSegment*> m_order;
};

// A label and its control on one line, as every setting line of the Settings window lays them
// out (PrefsPlan's planLabelledControl); a QLayout, for lines built of widgets (a watched folder's
// settings, the watermark editor's QR choices). Main thread.
#pragma once

#include <QLayout>
#include <QList>
#include <QPointer>

struct LabelledControlPlan;

// Side by side, the control flush right, while the label's whole words fit beside it `spacing`
// clear; else the label on a line of its own with the control under it, flush right. A control
// that grows (its policy expands) spans what the label leaves beside it, or the whole width under
// it. Which of the two is part of the line's height for a width, so a parent that asks the height
// for the width it gives never squeezes either. The label keeps at least its minimum width (a
// column shared by several lines); it may still be cut where the line is narrower than its words.
// Lines aligned together (a section's captions) sit alike: where one must put its control under
// its label, they all do.
class SettingLine : public QLayout {
public:
    static constexpr int belowGap = 6; // between the label and a control under it

    // With `owner`, the line is that widget's layout.
    SettingLine(QWidget* label, QWidget* control, int spacing, QWidget* owner = nullptr);
    ~SettingLine() override;

    // True while the control stands under the label.
    bool controlBelow() const;
    // The lines sit alike from now on, each as wide as the others.
    static void alignTogether(const QList<SettingLine*>& lines);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QSize labelSize() const;
    // The line's own choice, or under its label wherever another of its group must be.
    LabelledControlPlan plan(int width) const;
    LabelledControlPlan ownPlan(int width, bool below) const;

    QList<QLayoutItem*> m_items; // the label, then the control
    int m_spacing;
    QList<QPointer<SettingLine>> m_alignedWith;
};

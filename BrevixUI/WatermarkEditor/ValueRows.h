// The value rows that close the Position group: for each value the mark shows, its word (13 pt,
// 58 wide), a slider over the edit's field and the value's text (15 pt medium, equal-width digits,
// trailing in 48), in a row 36 high, stacked with no space between. Larger text widens the word's
// and the value's columns by the same scale (the texts that fit them at 100 % fit them at every
// scale) and makes a row taller when its line needs more than 36. The rows follow the edit: they
// appear and go with Across and the pattern, and their sliders and texts follow every change. A
// value stored outside its slider's range shows its own text, with the knob at the nearer end,
// and stays as it is until the slider moves. Main thread.
#pragma once

#include "BrevixUI/WatermarkEditor/ValueRowsPlan.h"

#include <QMap>
#include <QWidget>

class AppModel;
class RailSlider;
class RailTextLine;

class ValueRows : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 36;
    static constexpr int wordWidth = 58;
    static constexpr int valueWidth = 48;
    static constexpr int spacing = 8;

    ValueRows(AppModel& model, QWidget* parent = nullptr);

    // The rows as they stand now, in order.
    QList<ValueRowItem::Field> shownFields() const;
    RailSlider* slider(ValueRowItem::Field field) const;
    RailTextLine* valueText(ValueRowItem::Field field) const;
    QWidget* row(ValueRowItem::Field field) const;

private:
    struct Row
    {
        ValueRowItem item;
        QWidget* row = nullptr;
        RailSlider* slider = nullptr;
        RailTextLine* value = nullptr;
        RailTextLine* word = nullptr;
        QWidget* valueBox = nullptr;
    };

    QWidget* makeRow(const ValueRowItem& item);
    void fitTextScale();
    const Row* find(ValueRowItem::Field field) const;
    void follow();

    AppModel& m_model;
    QList<Row> m_rows; // all five, in their order
};

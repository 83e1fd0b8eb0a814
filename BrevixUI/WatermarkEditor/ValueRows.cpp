/*
 * Builds every planned row once and afterwards only shows, hides and updates them, so the sliders
 * and their bindings survive a change of pattern. Two passes run over m_rows: fitTextScale() sizes
 * the rows when the text scale changes, and follow() renews visibility, texts and sliders when the
 * edited mark changes. The constructor has to fill m_rows before either of them runs.
 */
#include "BrevixUI/WatermarkEditor/ValueRows.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/RailControls/RailSlider.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/WatermarkEditor/EditedMark.h"
#include "BrevixUI/WatermarkEditor/TrailingText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

ValueRows::ValueRows(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (const ValueRowItem& item : ValueRowsPlan::allRows())
        stack->addWidget(makeRow(item));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&m_model, &AppModel::editingWatermarkChanged, this, &ValueRows::follow);
    fitTextScale();
    TextScale::follow(this, m_model.defaults(), [this] { fitTextScale(); });
    follow();
}

// The columns grow with the scale, while 36 is only a floor for the height. At a factor of 1.5 the
// word column is 87 and the value column 72, but the row stays at 36 until one of its two lines is
// taller. The height is worked out anew each time, so rows also shrink back.
void ValueRows::fitTextScale()
{
    const double scale = TextScale::factor(m_model.defaults());
    for (const Row& row : m_rows) {
        // Rounded up so that a fraction does not cut the text: 58 at a factor of 1.25 is 72.5 and
        // gives 73.
        row.word->setFixedWidth(int(std::ceil(wordWidth * scale)));
        row.valueBox->setFixedWidth(int(std::ceil(valueWidth * scale)));
        const int line = std::max(row.word->sizeHint().height(), row.value->sizeHint().height());
        row.row->setFixedHeight(std::max(rowHeight, line));
    }
}

QWidget* ValueRows::makeRow(const ValueRowItem& item)
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);

    auto* word = new RailTextLine(item.word, {}, RailTextLine::Ink::text1, m_model.defaults(), row);
    line->addWidget(word, 0, Qt::AlignVCenter);

    const Watermark mark = EditedMark::current(m_model);
    auto* slider = new RailSlider(item.word, item.valueText(mark), EditedMark::field(m_model, item.member),
                                  item.range.lower, item.range.upper, item.step, [](bool) {}, item.home,
                                  m_model.defaults(), row);
    // The grid is separate from the step: Size has no step and drags continuously, yet the keys
    // move it on a grid of 0.01, one whole percent in its text.
    slider->setKeyGrid(item.grid);
    line->addWidget(slider, 1, Qt::AlignVCenter);

    // The value stands at the trailing end of its 48.
    RailTextLine::Style valueStyle;
    valueStyle.size = 15;
    valueStyle.weight = Tokens::FontWeight::medium;
    valueStyle.monospacedDigits = true;
    const TrailingText valueText(item.valueText(mark), valueStyle, m_model.defaults(), row);
    QWidget* valueBox = valueText.box;
    RailTextLine* value = valueText.line;
    value->setObjectName(item.identifier);
    line->addWidget(valueBox, 0, Qt::AlignVCenter);

    // The values must stand in the order of Row's fields. The value comes before the word, and as
    // both are RailTextLine pointers, swapping them would still compile.
    m_rows.append({item, row, slider, value, word, valueBox});
    return row;
}

void ValueRows::follow()
{
    const Watermark mark = EditedMark::current(m_model);
    const QList<ValueRowItem::Field> shown = ValueRowsPlan::shownFields(EditedMark::spreadsAcross(mark), mark.pattern);
    // Hidden rows are updated too, so a row that comes back already shows the current value. For a
    // single placement Size, Fade and Inset are visible, Angle and Spacing hidden.
    for (const Row& row : m_rows) {
        const bool visible = shown.contains(row.item.field);
        row.row->setVisible(visible);
        const QString text = row.item.valueText(mark);
        row.value->setText(text);
        row.value->setAccessibleName(text);
        row.slider->setSpoken(text);
        row.slider->valueDidChange();
    }
}

QList<ValueRowItem::Field> ValueRows::shownFields() const
{
    QList<ValueRowItem::Field> fields;
    // isHidden() asks for the row's own flag. isVisible() would be false for every row while the
    // window is not on screen.
    for (const Row& row : m_rows)
        if (!row.row->isHidden())
            fields.append(row.item.field);
    return fields;
}

// The pointer leads into m_rows and stays good because rows are added only during construction.
// Null when no row has the field.
const ValueRows::Row* ValueRows::find(ValueRowItem::Field field) const
{
    for (const Row& row : m_rows)
        if (row.item.field == field)
            return &row;
    return nullptr;
}

// Also gives the slider of a hidden row; check shownFields() to learn whether it is on show.
RailSlider* ValueRows::slider(ValueRowItem::Field field) const
{
    const Row* row = find(field);
    return row ? row->slider : nullptr;
}

RailTextLine* ValueRows::valueText(ValueRowItem::Field field) const
{
    const Row* row = find(field);
    return row ? row->value : nullptr;
}

QWidget* ValueRows::row(ValueRowItem::Field field) const
{
    const Row* row = find(field);
    return row ? row->row : nullptr;
}

/*
 * Shows the accents as a row of dots and writes the chosen one's name through the owner's binding.
 * No selected index is stored: plan reads the binding and the text scale afresh, and the size, the
 * choice rectangles, the selected index and the painting are all taken from it. An index means the
 * same accent in accentSwatchOrder, in the words handed to the base class and in the plan's
 * swatches, so that order must stay common to all three.
 */
#include "BrevixUI/SettingsParts/AccentSwatches.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

QStringList accentNames()
{
    QStringList names;
    for (const Tokens::Accent& accent : accentSwatchOrder())
        names.append(accent.name);
    return names;
}

}

AccentSwatches::AccentSwatches(RailBinding<QString> selection, DefaultsStore& store, QWidget* parent)
    : RailChoiceControl(QStringLiteral("Accent"), accentNames(), store, parent), m_selection(std::move(selection))
{
    DesignKit::requireMainThread("AccentSwatches");
    ChoiceGroupAccessible::add("AccentSwatches");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Left to the constructor's body because a virtual call made while the base is being built
    // would not reach this class's overrides, and m_selection is set by now.
    refreshRegions();
}

AccentSwatchesPlan AccentSwatches::plan() const
{
    // A binding without a getter is read as an empty name instead of being called.
    return planAccentSwatches(m_selection.get ? m_selection.get() : QString(), TextScale::factor(store()));
}

std::optional<int> AccentSwatches::selectedIndex() const
{
    const QList<AccentSwatchPlan> swatches = plan().swatches;
    for (qsizetype i = 0; i < swatches.size(); ++i)
        if (swatches[i].selected)
            return int(i);
    return std::nullopt;
}

// With focus but no chosen accent this gives 0, so the focus ring still has a swatch to surround;
// without focus it gives -1.
int AccentSwatches::focusedChoice() const
{
    // The keyboard is always on the chosen accent (Left and Right choose at once).
    return hasFocus() ? selectedIndex().value_or(0) : -1;
}

QSize AccentSwatches::sizeHint() const
{
    // Rounding to a QSize loses nothing, since the plan builds its size from whole numbers.
    return plan().size.toSize();
}

QList<QRectF> AccentSwatches::choiceRects() const
{
    // Uses the dot, not the wider ring, so neighbouring rectangles keep a gap between them.
    QList<QRectF> rects;
    for (const AccentSwatchPlan& swatch : plan().swatches)
        rects.append(swatch.dot);
    return rects;
}

void AccentSwatches::writeChoice(int index)
{
    // Without a setter the choice is dropped. The index is looked up in the words from
    // accentNames.
    if (m_selection.set)
        m_selection.set(words().value(index));
}

void AccentSwatches::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        RailChoiceControl::keyPressEvent(event);
        return;
    }
    const int step = (event->key() == Qt::Key_Right) == (layoutDirection() == Qt::LeftToRight) ? 1 : -1;
    const std::optional<int> selected = selectedIndex();
    // From no accent, the first key chooses the first (or the last) swatch.
    const int next = selected ? std::clamp(*selected + step, 0, choiceCount() - 1) : (step > 0 ? 0 : choiceCount() - 1);
    // At either end the clamp gives back the same index and nothing is written: from 5, the last
    // of six, a step of +1 stays at 5. An empty selection equals no index, so a first choice goes
    // through.
    if (next != selected)
        pressChoice(next);
}

void AccentSwatches::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    const AccentSwatchesPlan layout = plan();
    const QList<Tokens::Accent>& accents = accentSwatchOrder();
    for (qsizetype i = 0; i < layout.swatches.size(); ++i) {
        const AccentSwatchPlan& swatch = layout.swatches[i];
        painter.setPen(Qt::NoPen);
        // The plan makes one swatch per entry of this same list, so i is within range for both.
        painter.setBrush(accentSwatchColor(accents[i]));
        painter.drawEllipse(swatch.dot);
        if (swatch.selected)
            ControlPaint::strokeInside(painter, swatch.ring, swatch.ring.width() / 2, PrefsMetrics::ringWidth,
                                       colors(QStringLiteral("text1")));
    }
    if (hasFocus()) {
        // The ring's own circle: the control keeps no more room around it. Inside it lies the
        // dot, of an accent that may be the ring's own.
        const int focused = focusedChoice();
        // value gives a default swatch for an index outside the list, and the range test below
        // does the same for the dot's colour.
        const QRectF around = layout.swatches.value(focused).ring;
        const FocusRing::Side dot = focused >= 0 && focused < accents.size()
            ? FocusRing::Side{accentSwatchColor(accents[focused])} : FocusRing::Side{};
        ControlPaint::focusRing(painter, around, around.width() / 2, colors.accent(), {dot, {}});
    }
}

/*
 * Paints the pane rows and turns choices into pane selections. It stores neither the selection nor
 * the layout: plan() works them out from the store, the hovered index and the widget's size, and
 * both painting and choiceRects use it, so the rows drawn and the rows reported agree. Choices are
 * indexes in the order of SettingsPanes::all(). A choice reaches writeChoice, which calls the
 * select callback; the highlight moves only once the stored pane has changed.
 */
#include "BrevixUI/SettingsWindow/SettingsPaneList.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

QStringList paneTitles()
{
    QStringList titles;
    for (SettingsPane pane : SettingsPanes::all())
        titles.append(SettingsPanes::title(pane));
    return titles;
}

}

SettingsPaneList::SettingsPaneList(std::function<void(SettingsPane)> select, DefaultsStore& store, QWidget* parent)
    : RailChoiceControl(QStringLiteral("Settings panes"), paneTitles(), store, parent), m_select(std::move(select))
{
    ChoiceGroupAccessible::add("SettingsPaneList");
    setObjectName(QStringLiteral("settings.panes"));
    // The window sets the list's size; larger text moves its rows.
    TextScale::follow(this, store, [this] {
        // The row rectangles depend on the font, so the regions are refreshed along with the
        // repaint.
        refreshRegions();
        update();
    });
    refreshRegions();
}

SettingsFramePlan SettingsPaneList::plan() const
{
    return planSettingsFrame(store(), hoveredPane(), QSizeF(size()));
}

std::optional<SettingsPane> SettingsPaneList::hoveredPane() const
{
    const std::optional<int> index = hovered();
    // The index comes from the base control, so it is checked against the pane list before it is
    // used there.
    if (!index || *index < 0 || *index >= SettingsPanes::all().size())
        return std::nullopt;
    return SettingsPanes::all()[*index];
}

std::optional<int> SettingsPaneList::selectedIndex() const
{
    // Holds a value even when the stored text names no pane, since currentSettingsPane falls back
    // to general; focusedChoice and keyPressEvent dereference it on that ground.
    return SettingsPanes::indexOf(currentSettingsPane(store()));
}

int SettingsPaneList::focusedChoice() const
{
    // Up and Down select at once, so the keyboard is always on the selected row.
    return hasFocus() ? *selectedIndex() : -1;
}

QSize SettingsPaneList::sizeHint() const
{
    // Asks for the window's height with no room limit; the geometry the window sets may be
    // smaller.
    return {int(settingsListWidth(store())), settingsWindowSize(store()).height()};
}

QList<QRectF> SettingsPaneList::choiceRects() const
{
    QList<QRectF> rects;
    for (const SettingsPaneRowPlan& row : plan().rows)
        rects.append(row.rect);
    return rects;
}

void SettingsPaneList::writeChoice(int index)
{
    // An index outside the list, or an empty callback, makes the choice do nothing.
    if (m_select && index >= 0 && index < SettingsPanes::all().size())
        m_select(SettingsPanes::all()[index]);
}

void SettingsPaneList::hoverDidChange()
{
    PointerCursor::attach(this, hovered() ? std::optional<QCursor>(Qt::PointingHandCursor) : std::nullopt);
}

void SettingsPaneList::keyPressEvent(QKeyEvent* event)
{
    // Left and Right are ignored explicitly, so Qt offers them to the parent widget instead of the
    // base control acting on them.
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
        // Left and Right have no meaning in a column; the rest is the base control's.
        if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right)
            RailChoiceControl::keyPressEvent(event);
        else
            event->ignore();
        return;
    }
    const int step = event->key() == Qt::Key_Down ? 1 : -1;
    const int current = *selectedIndex();
    // The ends do not wrap: Up on row 0 gives -1, clamped back to 0, which equals the current row,
    // so nothing is pressed and the pane is not selected again.
    const int next = std::clamp(current + step, 0, choiceCount() - 1);
    if (next != current)
        pressChoice(next);
}

void SettingsPaneList::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    // Taken once per paint, so every row is drawn from the same selection, hover and font.
    const SettingsFramePlan layout = plan();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), colors(QStringLiteral("well")));
    const double glyph = layout.font.pixelSize();
    for (const SettingsPaneRowPlan& row : layout.rows) {
        const std::optional<QColor> fill = settingsRowFill(row, colors);
        if (fill)
            ControlPaint::fillRounded(painter, row.rect, SettingsFrame::rowRadius, *fill);
        const QColor ink = settingsRowInk(row, colors);
        SymbolImage::paintCentred(painter, SettingsPanes::symbol(row.pane), row.symbol.center(), glyph,
                                  Tokens::FontWeight::regular, ink);
        painter.setPen(ink);
        layout.font.draw(painter, row.titleBaseline, row.title);
        // The ring goes on after the row's fill, symbol and title, so none of them covers it.
        if (hasFocus() && row.selected)
            ControlPaint::focusRing(painter, row.rect, SettingsFrame::rowRadius, colors.accent(),
                                    {fill ? FocusRing::Side{*fill} : FocusRing::Side{}, {}});
    }
}

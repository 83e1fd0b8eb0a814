/*
 * Draws the presets as pills and turns clicks, keys, menu choices and accessibility actions into
 * reports to the owner. One plan, computed from the presets, selected id, hovered id and width,
 * feeds painting, hit testing and size hints, so what is drawn and what can be clicked agree.
 * Hovering changes that plan, so the pointer regions are refreshed with it. Requests to select,
 * edit or delete pass through report, which checks the callback and the index. Nothing here alters
 * the list or the selection until the owner calls setPresets.
 */
#include "BrevixUI/RailControls/CustomPresetPills.h"

#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {

const QString editWord = QStringLiteral("Edit\u2026");
const QString deleteWord = QStringLiteral("Delete");

// Serves both to offer the action in choiceActions and to recognise it in doChoiceAction, so the
// two strings match as long as both come from here.
QString deleteName(const CustomPreset& preset)
{
    return QStringLiteral("Delete ") + oneLineName(preset.name);
}

}

// The base class is built before m_presets exists, so the words come from the argument through the
// static namesOf.
CustomPresetPills::CustomPresetPills(const QList<CustomPreset>& presets, std::optional<QString> selectedID,
                                     Report onSelect, Report onDelete, Report onEdit, DefaultsStore& store,
                                     QWidget* parent)
    : RailChoiceControl(QStringLiteral("Presets"), namesOf(presets), store, parent), m_presets(presets),
      m_selectedID(std::move(selectedID)), m_onSelect(std::move(onSelect)), m_onDelete(std::move(onDelete)),
      m_onEdit(std::move(onEdit))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Pills wrap, so the height depends on the width; without this flag a layout would not ask
    // heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ChoiceGroupAccessible::add("CustomPresetPills");
    refreshRegions();
}

QStringList CustomPresetPills::namesOf(const QList<CustomPreset>& presets)
{
    QStringList names;
    for (const CustomPreset& preset : presets)
        names.append(oneLineName(preset.name));
    return names;
}

void CustomPresetPills::setPresets(const QList<CustomPreset>& presets, std::optional<QString> selectedID)
{
    // Compared before the assignment below, after which the two would be equal. A renamed, added
    // or moved preset rebuilds the words, geometry and regions; a new selection alone skips that
    // work.
    const bool sameList = presets == m_presets;
    m_presets = presets;
    m_selectedID = std::move(selectedID);
    if (!sameList) {
        setWords(namesOf(presets));
        updateGeometry();
        refreshRegions();
    }
    // Runs even for an unchanged list, since the selected id may be the only thing that differs.
    selectionDidChange();
}

std::optional<QString> CustomPresetPills::hoveringID() const
{
    const std::optional<int> index = hovered();
    // The hovered index can outlive a list that has just become shorter; an index past the end
    // counts as no hover.
    if (!index || *index >= m_presets.size())
        return std::nullopt;
    return m_presets[*index].id;
}

// The answer depends on the hover and selection at the moment of the call as well as on the width,
// so a stored plan goes stale when either changes.
PresetPillsPlan CustomPresetPills::planFor(double width) const
{
    return planPresetPills(m_presets, wordFont(PresetPillsPlan::nameSize), m_selectedID, hoveringID(), width);
}

// Gives no index when nothing is selected or when the selected id is not in the list.
std::optional<int> CustomPresetPills::selectedIndex() const
{
    for (qsizetype i = 0; i < m_presets.size(); ++i)
        if (m_selectedID == m_presets[i].id)
            return int(i);
    return std::nullopt;
}

QList<QRectF> CustomPresetPills::choiceRects() const
{
    QList<QRectF> rects;
    // Keeps the order of the presets, so a rectangle's position here is the index that writeChoice
    // and choiceAt work with.
    for (const PresetPillFace& face : plan().pills)
        rects.append(face.rect);
    return rects;
}

QList<PaintedRegion> CustomPresetPills::extraRegions() const
{
    QList<PaintedRegion> regions;
    for (const PresetPillFace& face : plan().pills)
        if (face.deleteButton) {
            PaintedRegion region;
            // Built from the preset's id, not its position, so the region keeps its identity when
            // the list is reordered.
            region.id = QStringLiteral("delete.") + face.id;
            region.rect = *face.deleteButton;
            region.depth = 1;
            region.tip = TipContent::exempt(QString::fromLatin1(deleteExemption));
            region.control = PointerCensus::Kind::button;
            regions.append(region);
        }
    return regions;
}

void CustomPresetPills::hoverDidChange()
{
    // Delete buttons come from the plan, which takes the hovered id, so regions gathered before
    // the move would describe the wrong pill.
    refreshRegions();
}

void CustomPresetPills::report(const Report& what, int index)
{
    DesignKit::requireMainThread("The preset pills' reports");
    // An empty callback or an index outside the list, such as -1 for no pill, is ignored without a
    // word to the owner.
    if (what && index >= 0 && index < m_presets.size())
        what(m_presets[index]);
}

void CustomPresetPills::writeChoice(int index)
{
    report(m_onSelect, index);
}

// Returns the index of the pill whose delete button holds the point, or -1.
int CustomPresetPills::deleteButtonAt(QPointF point) const
{
    const PresetPillsPlan layout = plan();
    for (qsizetype i = 0; i < layout.pills.size(); ++i)
        if (layout.pills[i].deleteButton && layout.pills[i].deleteButton->contains(point))
            return int(i);
    return -1;
}

void CustomPresetPills::mousePressEvent(QMouseEvent* event)
{
    // Set anew on every press, so a press with another button clears an earlier one.
    m_deletePressed = event->button() == Qt::LeftButton ? deleteButtonAt(event->position()) : -1;
    if (m_deletePressed >= 0) {
        event->accept();
        // The base class never sees this press, which is what keeps a click on the delete button
        // from selecting the pill.
        return;
    }
    RailChoiceControl::mousePressEvent(event);
}

void CustomPresetPills::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = m_deletePressed;
    // Cleared before the report, so the owner's code runs with no press pending.
    m_deletePressed = -1;
    if (pressed >= 0) {
        // Deletes only when the left button is released over the same delete button: pressing on
        // pill 2 and letting go on pill 3 or on empty space reports nothing. The release is still
        // consumed, as its press was.
        if (event->button() == Qt::LeftButton && deleteButtonAt(event->position()) == pressed)
            report(m_onDelete, pressed);
        event->accept();
        return;
    }
    RailChoiceControl::mouseReleaseEvent(event);
}

QMenu* CustomPresetPills::menuFor(int index)
{
    // An index outside the list yields no menu, which showMenu has to test for.
    if (index < 0 || index >= m_presets.size())
        return nullptr;
    auto* menu = new QMenu(this);
    const QString id = m_presets[index].id;
    // Found again by id when chosen: the list may have changed while the menu was open.
    auto act = [this, id](Report CustomPresetPills::*what) {
        for (qsizetype i = 0; i < m_presets.size(); ++i)
            if (m_presets[i].id == id) {
                // The member pointer picks m_onEdit or m_onDelete when the item is chosen. If the
                // id has left the list, the loop ends and nothing is reported.
                report(this->*what, int(i));
                return;
            }
    };
    // Fixed words: a name never becomes a menu item, so no mnemonic or markup comes from it.
    menu->addAction(editWord, this, [act] { act(&CustomPresetPills::m_onEdit); });
    menu->addAction(deleteWord, this, [act] { act(&CustomPresetPills::m_onDelete); });
    return menu;
}

void CustomPresetPills::showMenu(int index, QPoint globalPosition)
{
    QMenu* menu = menuFor(index);
    if (!menu)
        return;
    // popup returns while the menu is still open, so the menu must delete itself on closing;
    // otherwise each one would stay until the widget is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

void CustomPresetPills::contextMenuEvent(QContextMenuEvent* event)
{
    // A mouse request concerns the pill under the pointer; one from the keyboard concerns the
    // focused pill and opens at its bottom left corner.
    const int index = event->reason() == QContextMenuEvent::Mouse ? choiceAt(event->pos()) : focusedChoice();
    if (index < 0)
        return;
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                   : mapToGlobal(choiceRect(index).bottomLeft());
    showMenu(index, at);
    event->accept();
}

void CustomPresetPills::keyPressEvent(QKeyEvent* event)
{
    // F10 needs exactly Shift, so Ctrl+Shift+F10 goes to the base class. The Menu key counts with
    // any modifiers.
    const bool menuKey = event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey && focusedChoice() >= 0) {
        showMenu(focusedChoice(), mapToGlobal(choiceRect(focusedChoice()).bottomLeft()));
        return;
    }
    RailChoiceControl::keyPressEvent(event);
}

QStringList CustomPresetPills::choiceActions(int index) const
{
    if (index < 0 || index >= m_presets.size())
        return {};
    return {deleteName(m_presets[index]), editWord};
}

void CustomPresetPills::doChoiceAction(int index, const QString& action)
{
    if (index < 0 || index >= m_presets.size())
        return;
    // Compared with the preset's present name, so a delete action listed before a rename no longer
    // matches and does nothing.
    if (action == deleteName(m_presets[index]))
        report(m_onDelete, index);
    else if (action == editWord)
        report(m_onEdit, index);
}

int CustomPresetPills::heightForWidth(int width) const
{
    // Rounded up so that the last row is not cut: a plan 50.2 high asks for 51.
    return int(std::ceil(planFor(width).size.height()));
}

QSize CustomPresetPills::sizeHint() const
{
    // An infinite width leaves no edge to wrap at, so the hint is the size of all pills on one
    // row, with deleteShift added beyond the last pill.
    const PresetPillsPlan open = planFor(std::numeric_limits<double>::infinity());
    const double width = open.pills.isEmpty() ? 0 : open.pills.last().rect.right() + PresetPillsPlan::deleteShift;
    return {int(std::ceil(width)), int(std::ceil(open.size.height()))};
}

QSize CustomPresetPills::minimumSizeHint() const
{
    // The width is a floor, not a fit for any name. Without presets the height drops to 0 and the
    // row takes no space.
    return {int(PresetPillsPlan::height), m_presets.isEmpty() ? 0 : int(PresetPillsPlan::height + PresetPillsPlan::deleteShift)};
}

void CustomPresetPills::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const PresetPillsPlan layout = plan();
    const UIFont font = wordFont(PresetPillsPlan::nameSize);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    for (qsizetype i = 0; i < layout.pills.size(); ++i) {
        const PresetPillFace& face = layout.pills[i];
        const PresetPillInks inks = presetPillInks(face.state, colors);
        const double radius = face.rect.height() / 2;
        ControlPaint::fillRounded(painter, face.rect, radius, inks.capsule);
        ControlPaint::fillRounded(painter, face.dot, face.dot.width() / 2, inks.dot);
        ControlPaint::textLine(painter, font, face.nameBox, face.name, inks.text, false);
        if (showsFocusOn(int(i)))
            ControlPaint::focusRing(painter, face.rect, radius, colors.accent(), {{inks.capsule}, {}});
        // Painted after the capsule, name and focus ring so that the button lies on top where they
        // overlap.
        if (face.deleteButton) {
            const QRectF button = *face.deleteButton;
            ControlPaint::fillRounded(painter, button, button.width() / 2, colors(QStringLiteral("danger")));
            const double side = wordFont(8).pixelSize();
            // The heaviest stroke the design kit has stands in for bold.
            SymbolImage::paintCentred(painter, QStringLiteral("xmark"), button.center(), side,
                                      Tokens::FontWeight::semibold, Qt::white);
        }
    }
}

/*
 * Lays out, paints and hit-tests a list row from the same plan, computed anew at each use, so that
 * the children, the painted text and the clickable line agree. New values pass through
 * rebuildChildren(), which makes or deletes the optional children and ends in refresh(); changes
 * of environment or text scale go straight to refresh(). Clicks on the line and the thumbnail are
 * turned into a QueueRowClick and end in run(), which calls the owner's action. The row does not
 * change its own selection: it shows what the owner last set.
 */
#include "BrevixUI/QueueRow/QueueRow.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/PictureMarks/FileMarkButton.h"
#include "BrevixUI/PictureMarks/FileMarkPanel.h"
#include "BrevixUI/PictureMarks/OwnSettingsMarkers.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/QueueRow/QueueRowParts.h"
#include "BrevixUI/QueueRow/RenameableName.h"
#include "BrevixUI/QueueRow/SingleLine.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// The smallest whole-pixel rectangle that holds the planned one, so a child is not cut short: a
// span from 10.4 to 20.2 becomes 10 to 21.
QRect outward(const QRectF& rect)
{
    return rect.toAlignedRect();
}

void paintText(QPainter& painter, const QueueRowText& text)
{
    if (text.text.isEmpty())
        return;
    const UIFont& font = text.font;
    // Elided before it is measured, since trailing text is placed by the width of what is really
    // drawn.
    const QString shown = font.elided(text.text, Qt::ElideRight, text.box.width());
    const double x = text.trailing ? text.box.right() - font.advance(shown) : text.box.left();
    // Centres the line's ascent and descent on the box: with the centre at 20, ascent 12 and
    // descent 4 the baseline is 24, and the text spans 12 to 28.
    const double baseline = text.box.center().y() + (font.ascent() - font.descent()) / 2;
    painter.setPen(text.colour);
    font.draw(painter, QPointF(x, baseline), shown);
}

}

QueueRow::QueueRow(DefaultsStore& store, const QueueRowValues& values, QueueRowActions actions, QWidget* parent)
    : QWidget(parent), m_store(store), m_values(values), m_actions(std::move(actions)),
      m_tickBox(new RowTickBox(this)), m_thumbnail(new RowThumbnail(this))
{
    ContractProbe::tag(this, QStringLiteral("queue.row"), QString());
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Tip::attach(m_tickBox, TipContent::exempt(RowTickBox::exemption()), store);
    Tip::attach(m_thumbnail, TipContent::exempt(RowThumbnail::exemption()), store);
    // `clicked` comes from the user's click and not from setChecked(), so putting the old state
    // back does not run this again.
    connect(m_tickBox, &QCheckBox::clicked, this, [this] {
        // The box shows the owner's selection; the owner's next update brings the new state.
        m_tickBox->setChecked(m_values.isSelected);
        if (m_actions.onToggle)
            m_actions.onToggle();
    });
    ControlEnvironment::follow(this, [this](const EnvironmentValues&) { refresh(); });
    TextScale::follow(this, store, [this] { refresh(); });
    // The values have not changed against themselves, so `first` is what gets the mark made.
    // setActions() then wires the thumbnail and enables the tick box; the name already matches the
    // rename action, so it does not rebuild again.
    rebuildChildren(m_values, true);
    setActions(m_actions);
}

void QueueRow::setValues(const QueueRowValues& values)
{
    // The old values are kept for rebuildChildren(), which compares them with the new ones to
    // decide whether the mark must be replaced.
    const QueueRowValues before = m_values;
    m_values = values;
    rebuildChildren(before, false);
}

void QueueRow::setActions(QueueRowActions actions)
{
    m_actions = std::move(actions);
    m_tickBox->setEnabled(bool(m_actions.onToggle));
    // The thumbnail gets an empty function when there is no open action, which is how it knows it
    // is no button.
    m_thumbnail->setActions(m_actions.onOpen ? std::function<void()>([this] { run(QueueRowClick::open); })
                                             : std::function<void()>(),
                            [this](Qt::KeyboardModifiers modifiers) {
                                run(thumbnailClick(modifiers, bool(m_actions.onToggle)));
                            });
    // The in-place name comes and goes with the rename action.
    if (bool(m_actions.onRename) != bool(m_name))
        rebuildChildren(m_values, false);
}

void QueueRow::setKeyboardCursor(bool cursor)
{
    // Remembered as well as applied, because a mark made later by rebuildChildren() takes its
    // focus policy from it.
    m_cursor = cursor;
    if (m_mark)
        m_mark->setFocusPolicy(cursor ? Qt::TabFocus : Qt::NoFocus);
}

void QueueRow::setThumbnailSource(std::function<QImage()> source)
{
    m_thumbnail->setSource(std::move(source));
}

// The mark, name and tag are made and deleted here, and their pointers are null while they are
// absent, so other methods must test them first.
void QueueRow::rebuildChildren(const QueueRowValues& before, bool first)
{
    m_tickBox->setChecked(m_values.isSelected);
    m_tickBox->setAccessibleName(QStringLiteral("Select ") + singleLine(m_values.fileName));
    m_thumbnail->setFileName(m_values.fileName);
    m_thumbnail->setImage(m_values.thumbnail);

    // Taken while the old children are still in place. Only its remedyLabel is used here; the
    // final geometry comes from refresh() at the end.
    const QueueRowPlan layout = plan();
    // The mark button is made again only when what it shows changes.
    if (first || before.mark != m_values.mark || before.processed != m_values.processed
        || before.sharedWith != m_values.sharedWith) {
        delete m_mark;
        m_mark = nullptr;
        if (m_values.mark) {
            // The callback looks up m_actions when it runs, so setActions() can swap the remedy
            // without a new button.
            m_mark = new FileMarkButton(m_store, *m_values.mark, layout.remedyLabel, [this] {
                if (m_actions.onRemedy)
                    m_actions.onRemedy();
            }, this);
            m_mark->setFocusPolicy(m_cursor ? Qt::TabFocus : Qt::NoFocus);
            // A child added to a parent that is already visible stays hidden until it is shown.
            m_mark->show();
        }
    }
    if (m_actions.onRename && !m_name) {
        m_name = new RenameableName(m_store, [this](const std::optional<QString>& name) {
            if (m_actions.onRename)
                m_actions.onRename(name);
        }, [this] {
            if (m_actions.onRenameStarted)
                m_actions.onRenameStarted();
        }, this);
        m_name->show();
    } else if (!m_actions.onRename && m_name) {
        delete m_name;
        m_name = nullptr;
    }
    if (m_name)
        m_name->setValues(m_values.fileName, m_values.customName, m_values.renameRequested);
    if (m_values.hasOwnSettings && !m_ownTag) {
        m_ownTag = new OwnSettingsTag(m_store, this);
        m_ownTag->show();
    } else if (!m_values.hasOwnSettings && m_ownTag) {
        delete m_ownTag;
        m_ownTag = nullptr;
    }
    refresh();
}

// Places the children, tells the surrounding layout that the size hint may have changed, then
// repaints the text that the row draws itself.
void QueueRow::refresh()
{
    relayout();
    updateGeometry();
    update();
}

QueueRowPlan QueueRow::planFor(double width) const
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    // The mark's size starts at 20 by 20 and stays so without a mark; an existing mark replaces it
    // with its size hint.
    QueueRowPlanInput input{m_values, colours, m_store, QueueColumns::proofWidth, false, false, QSizeF(20, 20), QSizeF()};
    input.width = width;
    input.isHovering = m_isHovering;
    input.renames = bool(m_actions.onRename);
    if (m_mark)
        input.markSize = QSizeF(m_mark->sizeHint());
    // The tag can be wanted before it exists, as when rebuildChildren() plans ahead of making it.
    // A temporary tag is then measured in its place.
    if (m_values.hasOwnSettings)
        input.ownTagSize = m_ownTag ? QSizeF(m_ownTag->sizeHint()) : QSizeF(OwnSettingsTag(m_store).sizeHint());
    return planQueueRow(input);
}

QueueRowPlan QueueRow::plan() const
{
    // A row with no width yet is planned at proofWidth instead of 0.
    return planFor(width() > 0 ? width() : QueueColumns::proofWidth);
}

void QueueRow::relayout()
{
    const QueueRowPlan layout = plan();
    m_tickBox->setGeometry(outward(layout.tickBox));
    // The drawn box follows the text scale on its own; the tick box centres it within the geometry
    // set above.
    m_tickBox->setSide(TextScale::glyphSide(RowTickBox::side, m_store));
    m_thumbnail->setGeometry(outward(layout.thumbnail));
    if (m_mark)
        m_mark->setGeometry(outward(layout.mark));
    // Grown by the name view's own margins, so that its content, not its outer edge, falls on the
    // planned box.
    if (m_name)
        m_name->setGeometry(outward(layout.name).marginsAdded(RenameableName::contentMargins()));
    if (m_ownTag)
        m_ownTag->setGeometry(outward(layout.ownTag));
}

QSize QueueRow::sizeHint() const
{
    // Planned at a fixed width, so the hint does not depend on the row's present width. The height
    // is rounded up: 51.2 gives 52.
    const QueueRowPlan layout = planFor(QueueColumns::proofWidth);
    return {int(QueueColumns::proofWidth), int(std::ceil(layout.size.height()))};
}

QSize QueueRow::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void QueueRow::resizeEvent(QResizeEvent*)
{
    // relayout() is enough here: the size hint does not change with the width, so the layout need
    // not be told.
    relayout();
}

void QueueRow::enterEvent(QEnterEvent*)
{
    // A repaint suffices, as paintEvent() plans again with the new hover state; the children are
    // not moved.
    m_isHovering = true;
    update();
}

void QueueRow::leaveEvent(QEvent*)
{
    m_isHovering = false;
    update();
}

void QueueRow::run(QueueRowClick click)
{
    // Calling an empty std::function throws, so an absent action is skipped here.
    const auto call = [](const std::function<void()>& action) {
        if (action)
            action();
    };
    switch (click) {
    case QueueRowClick::nothing:
        return;
    case QueueRowClick::selectOnly:
        return call(m_actions.onSelectOnly);
    case QueueRowClick::toggle:
        return call(m_actions.onToggle);
    case QueueRowClick::open:
        return call(m_actions.onOpen);
    }
}

// An ignored press goes on to the parent widget; an accepted one makes this row receive the
// release too.
void QueueRow::mousePressEvent(QMouseEvent* event)
{
    // The right button is the list's: its context menu.
    m_pressedOnLine = event->button() == Qt::LeftButton && plan().line.contains(event->position());
    if (!m_pressedOnLine)
        event->ignore();
}

void QueueRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs the left button pressed and released on the line; dragging off it before
    // letting go cancels the click.
    const bool click = m_pressedOnLine && event->button() == Qt::LeftButton && plan().line.contains(event->position());
    m_pressedOnLine = false;
    // A double-click arrives as press, release, double-click, release. The first release has run
    // the single click and the double-click event the second, so the last release only clears the
    // flag.
    if (m_releaseAfterDoubleClick) {
        m_releaseAfterDoubleClick = false;
        return;
    }
    if (click)
        run(lineClick(event->modifiers(), 1, bool(m_actions.onToggle)));
}

void QueueRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !plan().line.contains(event->position())) {
        event->ignore();
        return;
    }
    // Set before run(), whose action is the owner's code and may call back into this row.
    m_releaseAfterDoubleClick = true;
    run(lineClick(event->modifiers(), 2, bool(m_actions.onToggle)));
}

void QueueRow::paintEvent(QPaintEvent*)
{
    const QueueRowPlan layout = plan();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted from back to front: fill, hairline, then text. A fully transparent fill is skipped.
    if (layout.fillColour.alpha() > 0)
        ControlPaint::fillRounded(painter, layout.fill, QueueRowPlan::fillRadius, layout.fillColour);
    painter.fillRect(layout.hairline, layout.hairlineColour);
    if (layout.plainName)
        paintText(painter, *layout.plainName);
    paintText(painter, layout.original);
    paintText(painter, layout.compressed);
    if (layout.savedTag) {
        // Half the height as radius gives round ends: a tag 18 high gets 9. It is filled before
        // the saved text, which lies on top of it.
        const double capsule = layout.savedTag->height() / 2;
        ControlPaint::fillRounded(painter, *layout.savedTag, capsule, layout.savedTagColour);
    }
    paintText(painter, layout.saved);
    paintText(painter, layout.status);
    // One line for each output in the plan; paintText() passes over the fields that are empty.
    for (const QueueRowOutputLine& line : layout.outputs) {
        paintText(painter, line.name);
        paintText(painter, line.bytes);
        paintText(painter, line.percent);
        paintText(painter, line.outputName);
    }
}

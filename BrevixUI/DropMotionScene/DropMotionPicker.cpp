/*
 * Builds three boxes, each with a scene child for the picture and a ring child above it, and keeps
 * the chosen motion in the store rather than in a field. A click or an arrow key ends in pick(),
 * which stores the motion, blanks its scene and lets a timer show it again. Boxes and rings ask
 * motion() while painting, so refresh() needs no more than repaints to bring them up to date.
 * place() derives the geometry from pictureRect() and nameRect(), and has to run again whenever
 * the picker's height or the text size changes.
 */
#include "BrevixUI/DropMotionScene/DropMotionPicker.h"

#include "BrevixUI/DropMotionScene/DropMotionScene.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The position in DropMotions::all also indexes m_boxes and m_scenes. A motion that is not in the
// list would give the list's size, one past the last index.
int indexOf(DropMotion motion)
{
    return int(std::find(DropMotions::all.begin(), DropMotions::all.end(), motion) - DropMotions::all.begin());
}

// One box: the column of picture and name, grown by the halo's room. It takes the clicks (the
// space around the name too), shows the pointing hand and draws the name; its picture is a scene
// child, and its border and halo a ring child laid over the picture.
class MotionBox : public QWidget
{
public:
    MotionBox(DropMotionPicker& picker, DropMotion motion, DefaultsStore& store)
        : QWidget(&picker), m_picker(picker), m_motion(motion)
    {
        setObjectName(QStringLiteral("dropMotion.box.") + DropMotions::storedName(motion));
        // Keyboard focus belongs to the picker, which handles the arrow keys; a click on a box
        // must not take it away.
        setFocusPolicy(Qt::NoFocus);
        PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
        Tip::attach(this, TipContent::exempt(QString::fromLatin1(DropMotionPicker::exemption)), store);
    }

protected:
    // Accepting the left press makes Qt send the matching release to this box. Other buttons take
    // the default path, which passes them on to the parent.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            event->accept();
        else
            QWidget::mousePressEvent(event);
    }
    // The choice is made on release, so dragging off the box before letting go cancels it.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_picker.pick(m_motion);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ThemedColor colors = DesignEnvironment::values(this).colors();
        const bool selected = m_picker.motion() == m_motion;
        // nameRect() answers in the picker's coordinates, so the box's own position is taken off.
        // For box 1 the name starts at 147 and the box at 144, which puts the text at 3.
        const QRect name = m_picker.nameRect(indexOf(m_motion)).translated(-pos());
        ControlPaint::textLine(painter, m_picker.nameFont(), name, DropMotions::displayName(m_motion),
                               colors(selected ? QStringLiteral("text1") : QStringLiteral("text3")), true);
    }

private:
    DropMotionPicker& m_picker;
    DropMotion m_motion;
};

// The picture's border and the chosen box's halo (or, with the keyboard on the picker, its focus
// ring), over the picture.
class MotionRing : public QWidget
{
public:
    MotionRing(DropMotionPicker& picker, DropMotion motion, QWidget* box)
        : QWidget(box), m_picker(picker), m_motion(motion)
    {
        // The ring covers the whole box, so without this it would take the clicks meant for the
        // box below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ThemedColor colors = DesignEnvironment::values(this).colors();
        const bool selected = m_picker.motion() == m_motion;
        // The ring widget also spans the name, so the halo is measured from the constants instead
        // of from rect(): 132 + 6 = 138 wide and 84 + 6 = 90 high, from the top left corner.
        const QRectF halo = QRectF(rect().topLeft(), QSizeF(DropMotionPicker::pictureWidth + 2 * DropMotionPicker::haloMargin,
                                                              DropMotionPicker::pictureHeight + 2 * DropMotionPicker::haloMargin));
        const QRectF picture = halo.adjusted(DropMotionPicker::haloMargin, DropMotionPicker::haloMargin,
                                             -DropMotionPicker::haloMargin, -DropMotionPicker::haloMargin);
        if (selected)
            ControlPaint::strokeInside(painter, picture, DropMotionPicker::pictureRadius, 1.5, colors.brand());
        else
            ControlPaint::strokeInside(painter, picture, DropMotionPicker::pictureRadius, 1,
                                       colors(QStringLiteral("borderStrong")));
        // The focus ring takes the halo's place while the picker has focus; the two are not drawn
        // together.
        if (selected && m_picker.hasFocus())
            // Just inside lies the picture's brand edge.
            ControlPaint::focusRing(painter, halo, DropMotionPicker::haloRadius, colors.accent(), {{colors.brand()}, {}});
        else if (selected)
            ControlPaint::strokeInside(painter, halo, DropMotionPicker::haloRadius, DropMotionPicker::haloWidth,
                                       Opacity::of(colors.brand(), 0.28));
    }

private:
    DropMotionPicker& m_picker;
    DropMotion m_motion;
};

}

DropMotionPicker::DropMotionPicker(DefaultsStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("dropMotionPicker"));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ChoiceGroupAccessible::add("DropMotionPicker");
    for (int i = 0; i < choiceCount(); ++i) {
        const DropMotion motion = DropMotions::all.at(i);
        auto* box = new MotionBox(*this, motion, store);
        auto* scene = new DropMotionScene(false, true, box);
        scene->setFramed(true);
        // The scene is not yet visible here, so its setState() skips the animation and the mark
        // starts out fully active.
        scene->setState(motion, true);
        new MotionRing(*this, motion, box);
        m_boxes[i] = box;
        m_scenes[i] = scene;
    }
    store.observe(DefaultsKeys::dropMotion, this, [this] { refresh(); });
    // A new text size changes nameHeight() and with it sizeHint(), so the layout is told first,
    // then the boxes are placed and repainted.
    TextScale::follow(this, store, [this] {
        updateGeometry();
        place();
        refresh();
    });
    place();
}

DropMotion DropMotionPicker::motion() const
{
    return DropMotions::stored(m_store);
}

DropMotionScene* DropMotionPicker::scene(DropMotion motion) const
{
    return m_scenes.at(indexOf(motion));
}

QWidget* DropMotionPicker::box(DropMotion motion) const
{
    return m_boxes.at(indexOf(motion));
}

UIFont DropMotionPicker::nameFont() const
{
    return TextScale::appFont(nameSize, Tokens::FontWeight::regular, false, m_store);
}

// Rounded up so that a fractional font height does not cut off the bottom of the name.
int DropMotionPicker::nameHeight() const
{
    return int(std::ceil(nameFont().height()));
}

// The width is 3 × 132 + 2 × 12 + 2 × 3 = 426. The height is 96 plus the name's height: 84 for the
// picture, 6 for the gap and 6 for the halo's room.
QSize DropMotionPicker::sizeHint() const
{
    const int count = choiceCount();
    return {count * pictureWidth + (count - 1) * boxGap + 2 * haloMargin,
            pictureHeight + nameGap + nameHeight() + 2 * haloMargin};
}

int DropMotionPicker::contentTop() const
{
    // The row is centred vertically in whatever height it is given.
    return std::max(0, (height() - sizeHint().height()) / 2);
}

// Boxes are 132 + 12 = 144 apart, so with the margin of 3 the pictures start at 3, 147 and 291.
QRect DropMotionPicker::pictureRect(int index) const
{
    return {haloMargin + index * (pictureWidth + boxGap), contentTop() + haloMargin, pictureWidth, pictureHeight};
}

QRect DropMotionPicker::nameRect(int index) const
{
    const QRect picture = pictureRect(index);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap.
    return {picture.left(), picture.bottom() + 1 + nameGap, pictureWidth, nameHeight()};
}

// Each box is the union of picture and name grown by 3 on every side. Neighbours stay apart: of
// the gap of 12, the two margins use 6. Children are placed relative to their box, which puts the
// picture at (3, 3).
void DropMotionPicker::place()
{
    for (int i = 0; i < choiceCount(); ++i) {
        const QRect picture = pictureRect(i);
        const QRect column = picture.united(nameRect(i)).adjusted(-haloMargin, -haloMargin, haloMargin, haloMargin);
        m_boxes[i]->setGeometry(column);
        m_scenes[i]->setGeometry(QRect(picture.topLeft() - column.topLeft(), picture.size()));
        // Rings are not kept in a field, so a ring is recognised as a direct child of the box that
        // is not its scene. Another direct child widget added to a box would be stretched over it
        // and raised too.
        for (QWidget* ring : m_boxes[i]->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (ring != m_scenes[i]) {
                ring->setGeometry(QRect(QPoint(0, 0), column.size()));
                ring->raise();
            }
    }
}

void DropMotionPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// m_resetting has to be set before applyScenes(), which reads it to decide which scene goes blank.
// A second click on the same box within the 50 ms does not postpone the replay: the first timer
// clears m_resetting, and the second then finds it empty and returns.
void DropMotionPicker::pick(DropMotion motion)
{
    DropMotions::store(m_store, motion);
    m_resetting = motion;
    applyScenes();
    QTimer::singleShot(replayDelayMs, this, [this, motion] {
        // A later click owns the replay now.
        if (m_resetting != motion)
            return;
        m_resetting.reset();
        applyScenes();
    });
    refresh();
}

// While a motion is resetting, animation is off for the whole row, so the blanking is a jump and a
// box blanked by an earlier click returns at once. With m_resetting empty the comparison is true
// for every motion, so all scenes are active and the blanked one animates in. setAnimates() comes
// first because setState() uses the flag.
void DropMotionPicker::applyScenes()
{
    for (int i = 0; i < choiceCount(); ++i) {
        const DropMotion motion = DropMotions::all.at(i);
        m_scenes[i]->setAnimates(!m_resetting);
        m_scenes[i]->setState(motion, m_resetting != motion);
    }
}

void DropMotionPicker::refresh()
{
    for (QWidget* box : m_boxes) {
        box->update();
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->update();
    }
    // The event is raised for the picker as a whole, and skipped when no assistive technology is
    // in use.
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.selected = true;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

QString DropMotionPicker::groupLabel() const
{
    return QStringLiteral("Drop animation");
}

QString DropMotionPicker::choiceName(int index) const
{
    return QStringLiteral("Drop animation: ") + DropMotions::displayName(DropMotions::all.at(index));
}

bool DropMotionPicker::choiceSelected(int index) const
{
    return DropMotions::all.at(index) == motion();
}

// The box's geometry includes the name and the halo's room, in the picker's coordinates.
QRect DropMotionPicker::choiceRect(int index) const
{
    return m_boxes.at(index)->geometry();
}

// The arrow keys choose as they move, so the focused choice and the chosen one are the same.
int DropMotionPicker::focusedChoice() const
{
    return indexOf(motion());
}

// An index out of range is ignored here, since at() would throw on it.
void DropMotionPicker::pressChoice(int index)
{
    if (index >= 0 && index < choiceCount())
        pick(DropMotions::all.at(index));
}

void DropMotionPicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The boxes stand in the same order in every layout direction.
    const int step = event->key() == Qt::Key_Right ? 1 : -1;
    const int now = indexOf(motion());
    // The ends do not wrap: Right on the last box leaves next equal to now, so nothing is stored
    // or replayed.
    const int next = std::clamp(now + step, 0, choiceCount() - 1);
    if (next != now) {
        pick(DropMotions::all.at(next));
        // Sent after pick(), so that focusedChoice() already answers with the new index when it is
        // queried.
        QAccessibleEvent moved(this, QAccessible::Focus);
        moved.setChild(next);
        QAccessible::updateAccessibility(&moved);
    }
}

// Gaining or losing focus swaps the chosen box's halo and focus ring, which takes a repaint.
void DropMotionPicker::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    refresh();
}

void DropMotionPicker::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    refresh();
}

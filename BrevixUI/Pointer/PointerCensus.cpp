/*
 * Walks the widget tree twice: gather lists each tip's area with its words or exemption, then walk
 * finds the controls and asks answerAt which listed area covers each control's centre. The match
 * is by position, not ownership, so a tip on a surrounding widget or on a child inside the control
 * can answer for it. That works because inRoot puts all rectangles into the root's coordinates
 * first.
 */
#include "BrevixUI/Pointer/PointerCensus.h"

#include "BrevixUI/Pointer/PaintedRegions.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Pointer/TipHost.h"
#include "DesignKit/MainThread.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

namespace PointerCensus {

namespace {

// Indexed by the number of a Kind, so the order must stay that of the enum: Kind::slider is 2 and
// reads "slider".
constexpr std::array<const char*, 5> rawValues{"button", "toggle", "slider", "menu", "textField"};

struct Recorded
{
    QRectF area;
    Answer answer;
};

QRectF inRoot(const QWidget* root, const QWidget* widget, const QRectF& rect)
{
    return rect.translated(widget->mapTo(root, QPoint(0, 0)));
}

// An attached Tip is a child object too, so the widget test must come before the cast.
QList<const QWidget*> childrenInTree(const QWidget* widget)
{
    QList<const QWidget*> children;
    for (const QObject* child : widget->children())
        if (child->isWidgetType() && !static_cast<const QWidget*>(child)->isWindow())
            children.append(static_cast<const QWidget*>(child));
    return children;
}

void record(QList<Recorded>& answers, const QRectF& area, const TipHost& host)
{
    // A host that is not counted leaves no entry, so its control shows as silent unless another
    // area covers its centre.
    if (!host.isCounted())
        return;
    answers.append({area, Answer{host.spoken().isEmpty() ? std::nullopt : std::optional(host.spoken()), host.exemption()}});
}

void gather(const QWidget* root, const QWidget* widget, QList<Recorded>& answers)
{
    if (const Tip* tip = Tip::of(widget))
        record(answers, inRoot(root, widget, widget->rect()), tip->host());
    if (const PaintedRegions* painted = PaintedRegions::of(widget))
        for (const PaintedRegion& region : painted->regions())
            if (const TipHost* host = painted->tipHost(region.id))
                record(answers, inRoot(root, widget, region.rect), *host);
    // Unlike walk, this goes on into controls, so tips on their inner widgets are found as well.
    for (const QWidget* child : childrenInTree(widget))
        gather(root, child, answers);
}

// Words beat an exemption wherever they stand in the list: with an exempt panel recorded before a
// speaking button inside it, the button's words are returned. Between equals the first recorded
// wins, which is the outer widget.
std::optional<Answer> answerAt(const QList<Recorded>& answers, const QRectF& frame)
{
    const QPointF centre = frame.center();
    std::optional<Answer> first;
    for (const Recorded& recorded : answers) {
        if (!recorded.area.contains(centre))
            continue;
        if (recorded.answer.spoken)
            return recorded.answer;
        if (!first)
            first = recorded.answer;
    }
    return first;
}

void append(QList<Control>& found, const QList<Recorded>& answers, Kind kind, const QRectF& frame, const QString& name)
{
    const std::optional<Answer> answer = answerAt(answers, frame);
    found.append(Control{kind, frame, answer ? answer->spoken : std::nullopt, answer ? answer->exemption : std::nullopt, name});
}

void walk(const QWidget* root, const QWidget* widget, const QList<Recorded>& answers, QList<Control>& found)
{
    if (const std::optional<Kind> kind = classify(widget)) {
        append(found, answers, *kind, inRoot(root, widget, widget->rect()), widget->objectName());
        return;
    }
    if (const PaintedRegions* painted = PaintedRegions::of(widget))
        for (const PaintedRegion& region : painted->regions())
            if (region.control)
                append(found, answers, *region.control, inRoot(root, widget, region.rect), region.id);
    for (const QWidget* child : childrenInTree(widget))
        walk(root, child, answers, found);
}

}

QString rawValue(Kind kind)
{
    return QString::fromLatin1(rawValues[static_cast<size_t>(kind)]);
}

std::optional<Kind> kindFromRawValue(const QString& text)
{
    for (Kind kind : allKinds)
        if (text == QLatin1String(rawValues[static_cast<size_t>(kind)]))
            return kind;
    return std::nullopt;
}

std::optional<Kind> classify(const QWidget* widget)
{
    // A declared kind settles the matter: an unknown value gives none, even on a button, and the
    // class tests below are not reached.
    const QVariant declared = widget->property(kindProperty);
    if (declared.isValid())
        return kindFromRawValue(declared.toString());
    // QScrollBar derives from QAbstractSlider, so it has to be ruled out before the slider test.
    if (qobject_cast<const QScrollBar*>(widget))
        return std::nullopt;
    if (qobject_cast<const QAbstractSlider*>(widget))
        return Kind::slider;
    if (qobject_cast<const QComboBox*>(widget))
        return Kind::menu;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return Kind::textField;
    if (qobject_cast<const QAbstractButton*>(widget))
        return Kind::button;
    return std::nullopt;
}

QList<Control> controls(const QWidget* root)
{
    DesignKit::requireMainThread("PointerCensus");
    QList<Control> found;
    if (!root)
        return found;
    QList<Recorded> answers;
    // The list must be complete before walk starts, since a control may be answered by a tip on a
    // widget deeper in the tree.
    gather(root, root, answers);
    walk(root, root, answers, found);
    return found;
}

}

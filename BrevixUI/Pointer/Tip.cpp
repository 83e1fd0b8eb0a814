/*
 * Connects a control to its TipHost and keeps everything that depends on the tip's content in
 * step. Enter, Leave and Hide events drive the host, while new content, a changed preference, a
 * forced tip or a new parent lead to apply, which updates the host, the accessible description and
 * the forced bubble together. The forced bubble bypasses the host: showForced places it in the
 * control's window and runs again whenever the control moves, resizes, shows or hides.
 */
#include "BrevixUI/Pointer/Tip.h"

#include "BrevixUI/Pointer/TipAnchors.h"
#include "BrevixUI/Pointer/TipBubble.h"
#include "BrevixUI/Pointer/TipHost.h"
#include "BrevixUI/Preferences/HoverLabelPrefs.h"
#include "DesignKit/MainThread.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QEvent>
#include <QWidget>

#include <cmath>

namespace {

constexpr const char* forcedProperty = "tessaryForcedTip";

}

// The store counts only when the tip is created; a later call changes the content and keeps the
// first store. The tip holds it by reference, so it must outlive the tip.
Tip* Tip::attach(QWidget* control, const TipContent& content, DefaultsStore& store)
{
    DesignKit::requireMainThread("Tip");
    Tip* tip = of(control);
    if (!tip)
        tip = new Tip(control, store);
    tip->setContent(content);
    return tip;
}

Tip* Tip::of(const QWidget* control)
{
    return control ? control->findChild<Tip*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

Tip::Tip(QWidget* control, DefaultsStore& store)
    : QObject(control), m_control(control), m_store(store)
{
    // The host gets functions rather than values, so position, active window and text scale can be
    // read when needed. It must exist before apply can run.
    m_host = new TipHost(
        this, [this] { return TipAnchors::of(m_control, m_control->rect()); },
        [this] { return TipAnchors::inActiveWindow(m_control); }, [this] { return TipAnchors::textScale(m_store); });
    m_store.observe(HoverLabelPrefs::key, this, [this] { apply(); });
    control->installEventFilter(this);
}

void Tip::setForcedTip(QWidget* scope, std::optional<QString> text)
{
    DesignKit::requireMainThread("Tip::setForcedTip");
    if (!scope)
        return;
    // An invalid QVariant removes the property, so an outer scope's name applies again. An empty
    // text is still a valid value: it hides the outer name and no bubble is drawn.
    scope->setProperty(forcedProperty, text ? QVariant(*text) : QVariant());
    if (Tip* own = of(scope))
        own->apply();
    for (Tip* tip : scope->findChildren<Tip*>())
        tip->apply();
}

// The nearest name wins: with "Save" on the window and "Undo" on a panel, a button in the panel
// gets "Undo".
std::optional<QString> Tip::forcedTip(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        const QVariant value = widget->property(forcedProperty);
        if (value.isValid())
            return value.toString();
    }
    return std::nullopt;
}

void Tip::setContent(const TipContent& content)
{
    m_content = content;
    apply();
}

bool Tip::labelsEnabled() const
{
    return HoverLabelPrefs::isEnabled(m_store);
}

void Tip::apply()
{
    // Preference and suppression only switch the hover tip; the accessible description below is
    // set regardless.
    m_host->update(m_content.text, m_content.shortcut, labelsEnabled() && !m_content.suppressed, m_content.exemption);
    // The tip's words are the control's spoken hint. An exempt tip has none to give, so it takes
    // back only a hint it gave itself: a hint the control's owner set stays.
    const QString hint = m_content.exemption ? QString() : m_content.text;
    const QString current = m_control->accessibleDescription();
    // Say the tip set "Mute" and then becomes exempt: the description still equals m_spokenHint
    // and is cleared. Had the owner changed it to "Mutes all", the two would differ and it would
    // stay.
    if (!m_content.exemption || current == m_spokenHint) {
        m_control->setAccessibleDescription(hint);
        m_spokenHint = hint;
    }

    showForced(m_forced, m_control, m_control->rect(), m_content, m_store);
}

void Tip::showForced(QPointer<TipBubbleView>& bubble, QWidget* control, const QRect& area, const TipContent& content,
                     const DefaultsStore& store)
{
    const std::optional<QString> forced = forcedTip(control);
    if (!forced || *forced != content.text || content.text.isEmpty()) {
        // Deleting turns the QPointer null, so the caller's bubble reads as absent, and deleting a
        // null one does nothing.
        delete bubble.data();
        return;
    }
    // The bubble lives in the control's window, which may have changed.
    if (bubble && bubble->parentWidget() != control->window())
        delete bubble.data();
    if (!bubble) {
        bubble = new TipBubbleView(control->window());
        bubble->setObjectName(QStringLiteral("forcedTip"));
    }
    bubble->setBubble(TipBubbleLayout::make(content.text, content.shortcut, TipAnchors::textScale(store)),
                      PopoverBubble::Edge::bottom, std::nullopt);
    if (!bubble->parentWidget())
        return;
    // Centred on the area, its top 45 px above the area's top; the view around the bubble
    // leaves room for the shadows.
    const QWidget* window = bubble->parentWidget();
    const QPoint top = control->mapTo(window, area.topLeft());
    const double width = bubble->layout().size().width();
    // A control 100 px wide at x 200, y 300 with a bubble 60 px wide gives left 220. Less the
    // margin of 20, the view goes to x 200 and y 300 - 45 - 20 = 235, so the bubble itself starts
    // at y 255.
    const double left = top.x() + area.width() / 2.0 - width / 2;
    bubble->move(int(std::lround(left)) - bubble->margin(), top.y() - forcedOffset - bubble->margin());
    bubble->raise();
    bubble->setVisible(control->isVisibleTo(window) || control == window);
}

bool Tip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_control) {
        switch (event->type()) {
        case QEvent::Enter:
            m_host->entered();
            break;
        case QEvent::Leave:
            m_host->exited();
            break;
        case QEvent::Hide:
            m_host->cancel();
            showForced(m_forced, m_control, m_control->rect(), m_content, m_store);
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            showForced(m_forced, m_control, m_control->rect(), m_content, m_store);
            break;
        case QEvent::ParentChange:
            // The forced bubble lives in the control's window, which may have changed.
            delete m_forced;
            // The new ancestors may name another forced tip, so the whole state is worked out
            // again.
            apply();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

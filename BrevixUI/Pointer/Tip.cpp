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
    scope->setProperty(forcedProperty, text ? QVariant(*text) : QVariant());
    if (Tip* own = of(scope))
        own->apply();
    for (Tip* tip : scope->findChildren<Tip*>())
        tip->apply();
}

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
    m_host->update(m_content.text, m_content.shortcut, labelsEnabled() && !m_content.suppressed, m_content.exemption);
    // The tip's words are the control's spoken hint. An exempt tip has none to give, so it takes
    // back only a hint it gave itself: a hint the control's owner set stays.
    const QString hint = m_content.exemption ? QString() : m_content.text;
    const QString current = m_control->accessibleDescription();
    if (!m_content.exemption || current == m_spokenHint) {
        m_control->setAccessibleDescription(hint);
        m_spokenHint = hint;
    }

    const std::optional<QString> forced = forcedTip(m_control);
    const bool drawsForced = forced && *forced == m_content.text && !m_content.text.isEmpty();
    if (!drawsForced) {
        delete m_forced;
        return;
    }
    if (!m_forced) {
        m_forced = new TipBubbleView(m_control->window());
        m_forced->setObjectName(QStringLiteral("forcedTip"));
    }
    m_forced->setBubble(TipBubbleLayout::make(m_content.text, m_content.shortcut, TipAnchors::textScale(m_store)),
                        PopoverBubble::Edge::bottom, std::nullopt);
    placeForcedBubble();
}

void Tip::placeForcedBubble()
{
    if (!m_forced || !m_forced->parentWidget())
        return;
    // Centred on the control, its top 45 px above the control's top; the view around the
    // bubble leaves room for the shadows.
    const QWidget* window = m_forced->parentWidget();
    const QPoint top = m_control->mapTo(window, QPoint(0, 0));
    const double width = m_forced->layout().size().width();
    const double left = top.x() + m_control->width() / 2.0 - width / 2;
    m_forced->move(int(std::lround(left)) - m_forced->margin(), top.y() - forcedOffset - m_forced->margin());
    m_forced->raise();
    m_forced->setVisible(m_control->isVisibleTo(window) || m_control == window);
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
            placeForcedBubble();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            placeForcedBubble();
            break;
        case QEvent::ParentChange:
            // The forced bubble lives in the control's window, which may have changed.
            delete m_forced;
            apply();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

/*
 * Stores the interface scale and the proof-render flag as dynamic properties on widgets and finds
 * them again by climbing the parent chain, so nothing is cached and a reparented widget takes its
 * new ancestors' values at the next lookup. The setters write the property, then notify the whole
 * subtree. The font and shadow helpers use the values in force when called; what they applied
 * stays as it is until they are called again.
 */
#include "RQPlayground/Environment/RQEnvironment.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Shadow.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* scaleProperty = "rqUIScale";
constexpr const char* proofProperty = "rqProofRender";

// The widget itself is asked first. A null widget gives an invalid QVariant, the same as a value
// set nowhere.
QVariant inherited(const QWidget* widget, const char* name)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(name);
        if (value.isValid())
            return value;
    }
    return {};
}

void tellTree(QWidget* widget)
{
    QEvent event(RQEnvironment::changeEvent());
    QCoreApplication::sendEvent(widget, &event);
    widget->update();
    // findChildren() searches recursively by default, so this one loop reaches grandchildren too.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        QEvent childEvent(RQEnvironment::changeEvent());
        QCoreApplication::sendEvent(child, &childEvent);
        child->updateGeometry();
        child->update();
    }
}

}

namespace RQEnvironment {

RQUIScale uiScale(const QWidget* widget)
{
    const QVariant value = inherited(widget, scaleProperty);
    return value.isValid() ? RQUIScale(value.toInt()) : RQUIScale::standard;
}

bool proofRender(const QWidget* widget)
{
    const QVariant value = inherited(widget, proofProperty);
    // An explicit false is valid and ends the search, so it overrides a true set further out.
    return value.isValid() && value.toBool();
}

ColorScheme scheme(const QWidget* widget)
{
    return DesignEnvironment::values(widget).colorScheme;
}

bool reduceMotion(const QWidget* widget)
{
    return DesignEnvironment::values(widget).reduceMotion;
}

void setUIScale(QWidget* widget, std::optional<RQUIScale> scale)
{
    // An invalid QVariant removes a dynamic property. Written before tellTree(), so handlers
    // already look up the new value.
    widget->setProperty(scaleProperty, scale ? QVariant(int(*scale)) : QVariant());
    tellTree(widget);
}

void setProofRender(QWidget* widget, std::optional<bool> on)
{
    widget->setProperty(proofProperty, on ? QVariant(*on) : QVariant());
    tellTree(widget);
}

QEvent::Type changeEvent()
{
    // registerEventType() hands out a new number at each call; the static keeps one for the
    // process.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

RQTextModifier textRole(const QWidget* widget, RQTextRole role, std::optional<RQFontWeight> weight,
                        bool tabularNumbers)
{
    return RQTextModifier{uiScale(widget), role, weight, tabularNumbers};
}

void applyTextRole(QWidget* widget, RQTextRole role, std::optional<RQFontWeight> weight, bool tabularNumbers)
{
    widget->setFont(textRole(widget, role, weight, tabularNumbers).font());
}

RQShadowModifier tokenShadow(const QWidget* widget, const RQGenerated::ShadowSpec& token)
{
    return RQShadowModifier{scheme(widget), token};
}

void applyTokenShadow(QWidget* widget, const RQGenerated::ShadowSpec& token)
{
    const RQShadowModifier shadow = tokenShadow(widget, token);
    Tokens::ShadowSpec drawn;
    drawn.y = token.y;
    drawn.blur = token.blur;
    drawn.a = shadow.color().alphaF();
    ::Shadow::apply(widget, drawn); // DesignKit's, not RQGenerated::Shadow
}

}

// The playground's two environment values, set on a widget for it and everything inside it
// (a widget without its own value takes its nearest ancestor's): the interface scale and the
// proof-render flag. Its colour scheme and reduce-motion wish are the design environment's.
// A set value sends changeEvent() to the widget and its descendants so that controls that
// draw differently can follow. Main thread.
#pragma once

#include "DesignKit/Theme/ColorScheme.h"
#include "RQPlayground/Text/RQText.h"

#include <QEvent>

#include <optional>

class QWidget;

namespace RQEnvironment {

RQUIScale uiScale(const QWidget* widget);
bool proofRender(const QWidget* widget);
ColorScheme scheme(const QWidget* widget);
bool reduceMotion(const QWidget* widget);

// std::nullopt removes the widget's own value.
void setUIScale(QWidget* widget, std::optional<RQUIScale> scale);
void setProofRender(QWidget* widget, std::optional<bool> on);

QEvent::Type changeEvent();

// The text role at the scale in force for `widget`.
RQTextModifier textRole(const QWidget* widget, RQTextRole role, std::optional<RQFontWeight> weight = std::nullopt,
                        bool tabularNumbers = false);
// Sets that font on the widget itself, replacing whatever it inherited.
void applyTextRole(QWidget* widget, RQTextRole role, std::optional<RQFontWeight> weight = std::nullopt,
                   bool tabularNumbers = false);

// The token shadow in `widget`'s scheme.
RQShadowModifier tokenShadow(const QWidget* widget, const RQGenerated::ShadowSpec& token);
// Puts it on the widget as its drop shadow (drawn outside its bounds), reusing one it has.
void applyTokenShadow(QWidget* widget, const RQGenerated::ShadowSpec& token);

}

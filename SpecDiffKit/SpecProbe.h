// The marks a view's probe leaves on a widget, and how a walk reads them back as facts.
//
// Every probe names its widget after the tag (the object name is the accessibility identifier)
// and keeps the text the view shows there beside it. Only a probe placed while a walk is running
// also marks its widget as measuring: a view built before the walk reports nothing, so in
// ordinary use the probes cost a name and a property. Painted parts without a widget of their own
// carry their tag on a see-through child placed over them. Main thread.
#pragma once

#include "SpecDiffKit/SpecFact.h"

class QWidget;

namespace SpecProbe {

inline constexpr const char* textProperty = "contractProbeText";
inline constexpr const char* measuringProperty = "specProbeMeasuring";

// Names the widget after `tag`, keeps `text`, and marks it measuring exactly when a walk runs.
void place(QWidget* widget, const QString& tag, const QString& text);

bool isMeasuring(const QWidget* widget);

// The fact of a measuring widget: shown, its frame in `window`'s coordinates. None for a widget
// that does not measure.
std::optional<SpecFact> fact(const QWidget* widget, const QWidget* window);

// The facts of the shown measuring widgets under `root` (itself included), in the tree's order:
// a widget, then its children in order. A hidden widget reports nothing, nor does anything under
// it, nor a separate window. When several widgets carry one tag, the first one's fact stays.
SpecFacts collect(const QWidget* root);

}

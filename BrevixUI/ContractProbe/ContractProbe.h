// A tag for the design-contract check: the tag becomes the widget's accessibility identifier
// (its object name), and the text the view shows there is kept beside it, so the check can read
// a key element's frame and words without knowing the view. A tag placed while an offscreen walk
// runs also makes the widget report its frame to that walk (SpecDiffKit/SpecProbe.h). Main thread.
#pragma once

#include "SpecDiffKit/SpecProbe.h"

#include <QString>
#include <QVariant>
#include <QWidget>

namespace ContractProbe {

inline constexpr const char* textProperty = SpecProbe::textProperty;

inline void tag(QWidget* widget, const QString& tag, const QString& text)
{
    SpecProbe::place(widget, tag, text);
}

inline QString tagOf(const QWidget* widget)
{
    return widget->objectName();
}

inline QString textOf(const QWidget* widget)
{
    return widget->property(textProperty).toString();
}

}

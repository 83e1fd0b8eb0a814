// The surface a rail control is drawn on, named by its palette token ("panel", "canvas", "well",
// "card", ...). A host sets it on the widget that holds its controls and every widget inside
// inherits it until one sets another; where nobody sets it, controls read "panel". It decides the
// quiet ink of secondary text and glyphs: "text3" on the quiet surfaces, "text2" elsewhere, so
// that quiet text keeps its contrast on a lighter card. Main thread.
#pragma once

#include <QLatin1String>
#include <QString>

#include <optional>

class QWidget;

namespace RailInkSurface {

inline constexpr QLatin1String defaultSurface{"panel"};
inline constexpr const char* propertyName = "railInkSurface";

// The nearest surface set on the widget or an ancestor; "panel" when none is.
QString of(const QWidget* widget);
// Sets (or with none, removes) the widget's own surface and repaints it and what it holds.
void set(QWidget* widget, std::optional<QString> surface);

// "text3" on "canvas", "well" and "panel", "text2" on any other surface (names are exact).
QString quietInkToken(const QString& surface);

}

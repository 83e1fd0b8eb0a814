#pragma once
// The features window: one window for the whole run, made on the first request; closing only
// hides it. Titled "Tessary", or "Guide" while it shows the guide, which the desktop's frame
// shows as "Guide — Tessary" (so its window list tells the guide apart); closable and
// resizable, without a minimise button where the desktop honours the hint; its content is 720 x 600 and centred on the screen when first shown, and it
// keeps its frame afterwards. Every request puts fresh content on the asked tab in the same
// window (an empty search, no open rows), themed by "useSystemAccent" and "accent" as they are
// then, and brings it to the front as the active window. Main thread.

#include "BrevixUI/Features/FeaturesWindow.h"

#include <QColor>

#include <optional>

class DefaultsStore;
class QWidget;

namespace FeaturesWindowController {

// The window's title for `tab`.
QString windowTitle(FeaturesWindowTab tab);

// `section`: a guide section's anchor, used with the Guide tab. `systemAccent`: the desktop's
// accent (none when it offers none).
void show(DefaultsStore& store, FeaturesWindowTab tab, std::optional<QString> section = std::nullopt,
          std::optional<QColor> systemAccent = std::nullopt);

// The window, once made; none before the first show.
QWidget* window();
// The content now in the window.
FeaturesWindow* content();

// Where the Guide tab's page comes from, for every later show; none: a plain placeholder.
void setGuidePageMaker(FeaturesWindow::GuidePageMaker maker);
const FeaturesWindow::GuidePageMaker& guidePageMaker();

}

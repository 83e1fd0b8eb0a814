// A vertical scroll area for a panel (the About window's, the activity panel's frame): no frame,
// never sideways, and see-through, so the panel's own background shows under the content whether
// it scrolls or not. While the content outgrows it, one Tab stop (its keys scroll the content) with
// the focus ring along its edge; no stop while the content fits.
#pragma once

class QScrollArea;
class QWidget;

namespace PanelScroll {

QScrollArea* make(QWidget* content, QWidget* parent);

}

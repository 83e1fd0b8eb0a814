// A vertical scroll area for a panel (the About window's, the activity panel's frame): no frame,
// never sideways, and see-through, so the panel's own background shows under the content whether
// it scrolls or not. While the content outgrows it, one Tab stop (its keys scroll the content) with
// the focus ring along its edge; no stop while the content fits.
#pragma once

class QScrollArea;
class QWidget;

namespace PanelScroll {

// How the overlay bar tells that the content scrolls: while it is scrolled or the pointer moves
// over it (a page that is read through), or all the time the content outgrows the area (a part
// of a panel whose rest stays in view, which would otherwise look whole).
enum class Indicator { whenMoved, held };

QScrollArea* make(QWidget* content, QWidget* parent, Indicator indicator = Indicator::whenMoved);

}

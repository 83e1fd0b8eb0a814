// Settings surfaces stack their rows with a fixed gap above some of them. A row that comes and
// goes takes its gap along, so each gapped row sits in a holder that carries the gap as a margin.
#pragma once

class QWidget;

namespace RowPadding {

// A holder for `row` with `top` points of room above it; hide the holder to hide both.
QWidget* above(QWidget* row, int top, QWidget* parent);

}

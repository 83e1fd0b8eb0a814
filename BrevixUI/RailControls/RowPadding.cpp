/*
 * Moves the row into a new holder through its layout, so deleting the holder deletes the row too.
 */
#include "BrevixUI/RailControls/RowPadding.h"

#include <QVBoxLayout>
#include <QWidget>

namespace RowPadding {

QWidget* above(QWidget* row, int top, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, top, 0, 0);
    column->setSpacing(0);
    column->addWidget(row);
    return holder;
}

}

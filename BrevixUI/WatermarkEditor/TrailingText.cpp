/*
 * Builds a box whose stretch pushes one text line to the trailing edge; Qt's parent tree owns both
 * widgets, so the struct may be dropped.
 */
#include "BrevixUI/WatermarkEditor/TrailingText.h"

#include <QHBoxLayout>

TrailingText::TrailingText(const QString& text, RailTextLine::Style style, DefaultsStore& store, QWidget* parent)
    : box(new QWidget(parent))
{
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    this->line = new RailTextLine(text, style, RailTextLine::Ink::text1, store, box);
    this->line->setAccessibleName(text);
    line->addWidget(this->line, 0, Qt::AlignVCenter);
}

#include "OrrinUpdates/UpdateWindowLayout.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace UpdateWindowLayout {

namespace {

// As the toolkit's alerts space them (besides the grid's own spacing): the indent between the
// icon's column and the words', and room above and below the words under the headline.
constexpr int iconGap = 7;
constexpr int wordsSpace = 7;

}

QLabel* headline(const QString& text)
{
    auto* label = words(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLabel* words(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // At the top of its row: a column shorter than the icon never pushes its words down.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void lay(QDialog& window, const QList<QWidget*>& column, QLayout* buttons, QWidget* stretching)
{
    auto* grid = new QGridLayout(&window);
    auto* icon = new QLabel;
    icon->setObjectName(iconSlot);
    icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Below the parts, a row that takes the height the icon needs beyond them (unless one of them
    // stretches), so that the headline keeps the place an alert's message has.
    const int rows = int(column.size()) + (stretching ? 0 : 1);
    grid->addWidget(icon, 0, 0, std::max(1, rows), 1, Qt::AlignTop);
    grid->addItem(new QSpacerItem(iconGap, 1, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 1, std::max(1, rows), 1);
    for (int row = 0; row < column.size(); ++row) {
        QWidget* part = column[row];
        if (row > 0 && qobject_cast<QLabel*>(part))
            part->setContentsMargins(0, wordsSpace, 0, wordsSpace);
        grid->addWidget(part, row, 2);
        if (part == stretching)
            grid->setRowStretch(row, 1);
    }
    if (!stretching)
        grid->setRowStretch(int(column.size()), 1);
    grid->setColumnStretch(2, 1);
    grid->addLayout(buttons, std::max(1, rows), 0, 1, 3);
}

}

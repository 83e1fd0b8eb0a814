#include "OrrinUpdates/UpdateWindowLayout.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>

namespace UpdateWindowLayout {

namespace {

// As the toolkit's alerts space them: room between the icon and the words, and above and below
// the words under the headline.
constexpr int iconGap = 18;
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
    return label;
}

void lay(QDialog& window, const QList<QWidget*>& column, QLayout* buttons, QWidget* stretching)
{
    auto* grid = new QGridLayout(&window);
    auto* icon = new QLabel;
    icon->setObjectName(iconSlot);
    icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const int rows = int(std::max<qsizetype>(1, column.size()));
    grid->addWidget(icon, 0, 0, rows, 1, Qt::AlignTop);
    grid->addItem(new QSpacerItem(iconGap, 1, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 1, rows, 1);
    for (int row = 0; row < column.size(); ++row) {
        QWidget* part = column[row];
        if (row > 0 && qobject_cast<QLabel*>(part))
            part->setContentsMargins(0, wordsSpace, 0, wordsSpace);
        grid->addWidget(part, row, 2);
        if (part == stretching)
            grid->setRowStretch(row, 1);
    }
    grid->setColumnStretch(2, 1);
    grid->addLayout(buttons, rows, 0, 1, 3);
}

}

/*
 * Brings every way of dismissing the dialog through reject(), so that single override is where a
 * cancel is reported, and holds a position to the bar's range before the bar sees it.
 */
#include "OrrinUpdates/UpdateProgressWindow.h"

#include "OrrinUpdates/UpdateWindowLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

UpdateProgressWindow::UpdateProgressWindow(const QString& releaseTitle, QWidget* parent) : QDialog(parent)
{
    m_bar = new QProgressBar;
    m_bar->setRange(0, steps);
    m_bar->setValue(0);
    m_bar->setMinimumWidth(barWidth);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    UpdateWindowLayout::lay(*this, {UpdateWindowLayout::headline(QStringLiteral("Downloading %1…").arg(releaseTitle)), m_bar},
                            buttons);
    cancel->setFocus();
}

int UpdateProgressWindow::value() const
{
    return m_bar->value();
}

void UpdateProgressWindow::setValue(int value)
{
    m_bar->setValue(std::clamp(value, 0, steps));
}

// Emits before the base class hides the window. A close() from code on the visible window arrives
// here too, so a caller that means no cancel must disconnect first.
void UpdateProgressWindow::reject()
{
    emit canceled();
    QDialog::reject();
}

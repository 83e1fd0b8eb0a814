#include "OrrinReports/CrashAlerts.h"

#include <QMessageBox>
#include <QPushButton>

#include <memory>

QMessageBox* WidgetCrashAlerts::makeBox(const QString& question, const QString& whereReportsGo, const Look& look)
{
    auto* box = new QMessageBox(QMessageBox::Information, QString(), question);
    box->setInformativeText(whereReportsGo);
    QPushButton* yes = box->addButton(send, QMessageBox::AcceptRole);
    QPushButton* no = box->addButton(dontSend, QMessageBox::RejectRole);
    box->setDefaultButton(yes);
    box->setEscapeButton(no);
    if (look)
        look(*box);
    return box;
}

bool WidgetCrashAlerts::sends(const QMessageBox& box)
{
    const auto* clicked = box.clickedButton();
    return clicked && clicked == box.defaultButton();
}

bool WidgetCrashAlerts::askToSend(const QString& question, const QString& whereReportsGo)
{
    std::unique_ptr<QMessageBox> box(makeBox(question, whereReportsGo, m_look));
    box->exec();
    return sends(*box);
}

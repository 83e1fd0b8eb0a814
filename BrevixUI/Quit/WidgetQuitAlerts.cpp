#include "BrevixUI/Quit/QuitAlerts.h"

#include "BrevixUI/Look/DialogLook.h"

#include <QMessageBox>

#include <memory>

bool WidgetQuitAlerts::confirmQuit(const QuitQuestion& question)
{
    std::unique_ptr<QMessageBox> box(question.makeBox());
    box->exec();
    return QuitQuestion::confirms(*box);
}

void WidgetQuitAlerts::warn(const QString& message)
{
    QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok);
    DialogLook::alert(box);
    box.exec();
}

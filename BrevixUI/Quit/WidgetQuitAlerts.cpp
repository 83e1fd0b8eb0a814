#include "BrevixUI/Quit/QuitAlerts.h"

#include "BrevixUI/Look/DialogLook.h"
#include "BrevixUI/Look/WindowPlacement.h"

#include <QMessageBox>

#include <memory>

// Both open as the main window's alerts, centred over it wherever it is (the question may come
// from Ctrl+Q in another window, or from the session ending with no window active).

bool WidgetQuitAlerts::confirmQuit(const QuitQuestion& question)
{
    std::unique_ptr<QMessageBox> box(question.makeBox());
    WindowPlacement::runAlert(*box);
    return QuitQuestion::confirms(*box);
}

void WidgetQuitAlerts::warn(const QString& message)
{
    QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok);
    DialogLook::alert(box);
    WindowPlacement::runAlert(box);
}

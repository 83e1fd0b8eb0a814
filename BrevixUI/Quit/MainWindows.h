#pragma once
// The main windows: top-level widgets whose object name begins with "main". Each window gets a
// number when it is first shown (or first asked about), in that order, standing in for the
// window server's numbers, so that "the lower window number" means the window that came first.
// Main thread.

#include <QList>

#include <functional>

class QWidget;

namespace MainWindows {

bool isMain(const QWidget* window);
// The window's number, given now when it has none yet.
qint64 number(QWidget* window);
// The visible main windows in ascending order of their numbers; empty without an application.
QList<QWidget*> visible();
// The first visible one; when there is none, `open` makes one (none when it is empty). Raised,
// made active and returned.
QWidget* bringUp(const std::function<QWidget*()>& open);

}

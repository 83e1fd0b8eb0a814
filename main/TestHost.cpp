/*
 * Starts Qt offscreen, shows one tiny window and hands control to the event loop.
 */
#include "main/TestHost.h"

#include "main/DeveloperSetting.h"

#include <QApplication>

namespace TestHost {

std::unique_ptr<QWidget> makeWindow()
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint);
    window->setGeometry(-10000, -10000, 1, 1);
    return window;
}

int run(int argc, char** argv)
{
    DeveloperSetting::preferOffscreen();
    QApplication application(argc, argv);
    // Declared after the application, so the window is destroyed before it.
    const std::unique_ptr<QWidget> window = makeWindow();
    window->show();
    window->raise();
    window->activateWindow();
    return application.exec();
}

}

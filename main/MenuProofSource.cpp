#include "main/MenuProofSource.h"

#include "BrevixUI/App/DesktopAssembly.h"
#include "BrevixUI/App/ImageBrevixApp.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>

namespace MenuProofSource {

// The real application object, with one main window decorated as every main window is but never
// shown: showing it would run the launch task, which offers the service on the bus. Everything is
// taken down as the event loop ends, before the QApplication goes.
QMenuBar* mainMenuBar()
{
    auto* assembly = new DesktopAssembly;
    auto* app = new ImageBrevixApp(*assembly);
    auto* window = new QMainWindow;
    window->setObjectName(ImageBrevixApp::mainWindowID);
    window->setWindowTitle(ImageBrevixApp::title);
    app->decorateMainWindow(*window);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [window, app, assembly] {
        delete window;
        delete app;
        delete assembly;
    });
    return window->menuBar();
}

}

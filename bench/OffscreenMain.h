#pragma once
// main() for the benches that show widgets: an application on the offscreen platform.

#include "BenchMain.h"

#include <QApplication>

namespace BenchMain {

// `scale`: device pixels a point ("2" for a 2x screen, where the window's backing store has four
// device pixels for every square point), unless QT_SCALE_FACTOR already says; none keeps 1.
inline int runOffscreen(int argc, char** argv, const char* scale = nullptr)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (scale && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", scale);
    QApplication app(argc, argv);
    return run(argc, argv);
}

}

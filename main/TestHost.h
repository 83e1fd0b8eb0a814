// A bare host for unit tests (XCTestBundlePath in the environment): one tiny window far off
// screen and the event loop, nothing of the application: no model, engine, scene or preferences.
#pragma once

#include <QWidget>

#include <memory>

namespace TestHost {

// The host's window: 1 x 1 at (-10000, -10000), with a title bar, not yet shown.
std::unique_ptr<QWidget> makeWindow();

// Shows the window in front and runs the event loop until the test runner ends the process.
int run(int argc, char** argv);

}

// Whether the process is a test run. Our test executables mark themselves at start, so code that
// reaches outside the process (desktop notifications) can stay quiet under tests.
#pragma once

namespace TestRunner {

void markRunning();
bool isMarked();

}

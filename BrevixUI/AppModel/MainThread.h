#pragma once
// Code bound to the main thread checks where it runs and stops the process when called from
// anywhere else: touching the model from a worker would race the interface silently.

namespace MainThread {

// True on the application object's thread; false on any other, and when there is no application
// object.
bool isCurrent();

// Stops the process with a fatal error naming `where` unless called on the main thread.
void require(const char* where);

}

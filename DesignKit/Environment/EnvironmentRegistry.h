// Inside the design environment: where watchers sign in and out. Not for views.
#pragma once

class EnvironmentWatcher;
class QWidget;

namespace DesignEnvironment::Registry {
void addWatcher(const QWidget* view, EnvironmentWatcher* watcher);
void removeWatcher(const QWidget* view, EnvironmentWatcher* watcher);
}

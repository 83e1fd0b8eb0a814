// The launcher's badge and progress bar for our desktop entry: the LauncherEntry "Update" signal
// that docks and task bars listen for. MemoryLauncherEntry keeps the last update for tests.
#pragma once

#include <QDBusConnection>

struct LauncherState {
    qint64 count = 0;
    bool countVisible = false;
    double progress = 0;
    bool progressVisible = false;

    bool operator==(const LauncherState&) const = default;
};

class LauncherEntry {
public:
    virtual ~LauncherEntry() = default;
    virtual void update(const LauncherState& state) = 0;
};

class DBusLauncherEntry : public LauncherEntry {
public:
    explicit DBusLauncherEntry(const QDBusConnection& bus = QDBusConnection::sessionBus());

    void update(const LauncherState& state) override;

    static QString appUri(); // "application://org.tessary.Tessary.desktop"

private:
    QDBusConnection m_bus;
};

class MemoryLauncherEntry : public LauncherEntry {
public:
    QList<LauncherState> updates;
    void update(const LauncherState& state) override { updates.append(state); }
};

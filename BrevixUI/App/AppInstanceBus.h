#pragma once
// One Tessary per session. The running instance answers Raise() on the object
// /org/tessary/Tessary/Window (interface org.tessary.Tessary.Window) under the application's bus
// name, beside the file-manager service; a second start asks it to bring its main window up and
// ends, or hands it its "--open" files through the file-manager service.

#include <QDBusConnection>
#include <QObject>

#include <functional>

class AppInstanceBus : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tessary.Tessary.Window")

public:
    static inline const QString objectPath = QStringLiteral("/org/tessary/Tessary/Window");
    static inline const QString interfaceName = QStringLiteral("org.tessary.Tessary.Window");

    explicit AppInstanceBus(std::function<void()> raise, QObject* parent = nullptr);

    // Exports the object (the name is claimed with the file-manager service); false without a bus.
    bool exportOn(QDBusConnection connection);
    void withdrawFrom(QDBusConnection connection);
    int raises() const { return m_raises; }

    // Whether another process holds the application's bus name.
    static bool anotherInstanceRuns(QDBusConnection connection);
    // Asks the running instance to bring up its main window; false when none answered.
    static bool raiseRunningInstance(QDBusConnection connection);

public slots:
    void Raise();

private:
    std::function<void()> m_raise;
    int m_raises = 0;
};

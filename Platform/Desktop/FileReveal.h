// Showing files in the desktop's file manager, all selected in one window:
// org.freedesktop.FileManager1.ShowItems with the files' URIs, or, when no file manager answers,
// the first file's folder opened as a URL. Asynchronous; called on the main thread.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

class FileRevealer {
public:
    virtual ~FileRevealer() = default;
    // `paths` is never empty.
    virtual void reveal(const QStringList& paths) = 0;
};

class DBusFileRevealer : public FileRevealer {
public:
    explicit DBusFileRevealer(const QDBusConnection& bus = QDBusConnection::sessionBus());

    void reveal(const QStringList& paths) override;

private:
    QDBusConnection m_bus;
    QObject m_context; // owns the pending calls' watchers
};

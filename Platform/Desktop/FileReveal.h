// Showing a file in the desktop's file manager: org.freedesktop.FileManager1.ShowItems with the
// file's URI, or, when no file manager answers, its folder opened as a URL. Asynchronous.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class FileRevealer {
public:
    virtual ~FileRevealer() = default;
    virtual void reveal(const QString& path) = 0;
};

class DBusFileRevealer : public FileRevealer {
public:
    explicit DBusFileRevealer(const QDBusConnection& bus = QDBusConnection::sessionBus());

    void reveal(const QString& path) override;

private:
    QDBusConnection m_bus;
    QObject m_context; // owns the pending calls' watchers
};

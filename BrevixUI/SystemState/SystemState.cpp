/*
 * Finds a desktop's settings program and starts it as a process of its own. Each kind of settings
 * has a fixed candidate list, and settingsCommand walks it with a desktop name and a lookup
 * function, both of which a caller may supply in place of the session's own. The action makers
 * look once to decide whether there is anything to offer, and the action they return looks again
 * when it runs. No found program is kept between calls, so one installed or removed later is
 * noticed at the next lookup.
 */
#include "BrevixUI/SystemState/SystemState.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace SystemState {

namespace {

struct Candidate
{
    const char* desktop; // as XDG_CURRENT_DESKTOP names it
    const char* program;
    QStringList arguments;
};

const QList<Candidate>& keyboardCandidates()
{
    // Order is preference: both KDE entries match the same desktop, and systemsettings is tried
    // before systemsettings5.
    static const QList<Candidate> list{
        {"GNOME", "gnome-control-center", {QStringLiteral("keyboard")}},
        {"KDE", "systemsettings", {QStringLiteral("kcm_keyboard")}},
        {"KDE", "systemsettings5", {QStringLiteral("kcm_keyboard")}},
        {"XFCE", "xfce4-keyboard-settings", {}},
    };
    return list;
}

const QList<Candidate>& notificationCandidates()
{
    // Xfce has no entry, so an Xfce session gets whichever of these programs is found first.
    static const QList<Candidate> list{
        {"GNOME", "gnome-control-center", {QStringLiteral("notifications")}},
        {"KDE", "systemsettings", {QStringLiteral("kcm_notifications")}},
        {"KDE", "systemsettings5", {QStringLiteral("kcm_notifications")}},
    };
    return list;
}

std::optional<SettingsCommand> found(const Candidate& candidate, const std::function<QString(const QString&)>& find)
{
    const QString path = find(QString::fromLatin1(candidate.program));
    if (path.isEmpty())
        return std::nullopt;
    return SettingsCommand{path, candidate.arguments};
}

// The current desktop's own program first, then the first of the others that is there.
std::optional<SettingsCommand> settingsCommand(const QList<Candidate>& candidates, const QString& currentDesktop,
                                               const std::function<QString(const QString&)>& find)
{
    // Names are tried in the session's order: "ubuntu:GNOME" matches nothing for ubuntu, then
    // GNOME's program. An empty value gives no names and leaves the choice to the second loop.
    for (const QString& desktop : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        for (const Candidate& candidate : candidates)
            if (desktop.compare(QLatin1String(candidate.desktop), Qt::CaseInsensitive) == 0)
                if (auto command = found(candidate, find))
                    return command;
    for (const Candidate& candidate : candidates)
        if (auto command = found(candidate, find))
            return command;
    return std::nullopt;
}

QString sessionDesktop()
{
    // Empty when the variable is unset, which settingsCommand accepts.
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP"));
}

QString onPath(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

}

bool keyboardNavigationIsOn()
{
    return QCoreApplication::instance() != nullptr;
}

std::optional<SettingsCommand> keyboardSettingsCommand(const QString& currentDesktop,
                                                       const std::function<QString(const QString&)>& find)
{
    return settingsCommand(keyboardCandidates(), currentDesktop, find);
}

std::optional<SettingsCommand> keyboardSettingsCommand()
{
    return keyboardSettingsCommand(sessionDesktop(), onPath);
}

bool openKeyboardSettings()
{
    const std::optional<SettingsCommand> command = keyboardSettingsCommand();
    // The test on command comes first, so an absent one is not dereferenced and gives false.
    return command && QProcess::startDetached(command->program, command->arguments);
}

std::function<void()> openKeyboardSettingsAction()
{
    // An empty function tells the caller there is nothing to open; SystemStateRow disables its
    // button for one.
    if (!keyboardSettingsCommand())
        return {};
    return [] { openKeyboardSettings(); };
}

std::optional<SettingsCommand> notificationSettingsCommand(const QString& currentDesktop,
                                                           const std::function<QString(const QString&)>& find)
{
    return settingsCommand(notificationCandidates(), currentDesktop, find);
}

std::function<void()> openNotificationSettingsAction()
{
    if (!notificationSettingsCommand(sessionDesktop(), onPath))
        return {};
    // Looked up again when pressed: the program may have gone since the pane was built.
    return [] {
        if (const auto command = notificationSettingsCommand(sessionDesktop(), onPath))
            QProcess::startDetached(command->program, command->arguments);
    };
}

}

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

const QList<Candidate>& candidates()
{
    static const QList<Candidate> list{
        {"GNOME", "gnome-control-center", {QStringLiteral("keyboard")}},
        {"KDE", "systemsettings", {QStringLiteral("kcm_keyboard")}},
        {"KDE", "systemsettings5", {QStringLiteral("kcm_keyboard")}},
        {"XFCE", "xfce4-keyboard-settings", {}},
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

}

bool keyboardNavigationIsOn()
{
    return QCoreApplication::instance() != nullptr;
}

std::optional<SettingsCommand> keyboardSettingsCommand(const QString& currentDesktop,
                                                       const std::function<QString(const QString&)>& find)
{
    for (const QString& desktop : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        for (const Candidate& candidate : candidates())
            if (desktop.compare(QLatin1String(candidate.desktop), Qt::CaseInsensitive) == 0)
                if (auto command = found(candidate, find))
                    return command;
    for (const Candidate& candidate : candidates())
        if (auto command = found(candidate, find))
            return command;
    return std::nullopt;
}

std::optional<SettingsCommand> keyboardSettingsCommand()
{
    return keyboardSettingsCommand(QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP")),
                                   [](const QString& name) { return QStandardPaths::findExecutable(name); });
}

bool openKeyboardSettings()
{
    const std::optional<SettingsCommand> command = keyboardSettingsCommand();
    return command && QProcess::startDetached(command->program, command->arguments);
}

std::function<void()> openKeyboardSettingsAction()
{
    if (!keyboardSettingsCommand())
        return {};
    return [] { openKeyboardSettings(); };
}

}

/*
 * Hands files named on the command line to an already running instance over the session bus and
 * turns the result into an exit status. run checks for an empty list, then calls handOver, which
 * sends what sendable prepared; only when no instance was reached does run print its own advice
 * and fail.
 */
#include "main/OpenCommand.h"

#include "BrevixCore/FinderService/FinderServiceBus.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/NativeNames.h"

#include <QDBusConnection>

namespace OpenCommand {

namespace {

const QString commandName = QStringLiteral("tessary --open");

}

int run(const QStringList& files, QTextStream& err)
{
    if (files.isEmpty()) {
        err << commandName << ": no FILE given\n"
            << "Usage: tessary --open FILE...\n";
        return 2;
    }
    // Tests whether there is a status, not its value: 0 and 1 both end here.
    if (const std::optional<int> status = handOver(files, err))
        return *status;
    err << commandName << ": Tessary is not running, and this version has no window to open the files in.\n"
        << "To compress them from the command line: tessary compress --preset ID FILE...\n";
    return 1;
}

QStringList sendable(const QStringList& files)
{
    // The bus carries names as UTF-8 text: a name with other bytes travels as a "file:" URL with
    // those bytes percent-encoded, which the service decodes back to the same bytes.
    QStringList sendable;
    for (const QString& file : files) {
        if (NativeNames::holdsRawBytes(file))
            sendable.append(QStringLiteral("file://")
                            + QString::fromLatin1(NativeNames::encode(FilePaths::standardized(file)).toPercentEncoding("/")));
        else
            sendable.append(file);
    }
    return FinderServiceBus::resolvedArguments(sendable);
}

std::optional<int> handOver(const QStringList& files, QTextStream& err)
{
    const FinderServiceBus::Handover handover = FinderServiceBus::handToRunningInstance(QDBusConnection::sessionBus(), sendable(files));
    // Kept apart from a refusal, which has a reason of its own to print.
    if (!handover.reached)
        return std::nullopt;
    if (!handover.error.isEmpty()) {
        err << commandName << ": " << handover.error << '\n';
        return 1;
    }
    return 0;
}

}

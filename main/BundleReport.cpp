/*
 * Collects how the running program is installed into one Facts value, then turns that value into
 * aligned text rows. The process mode creates the application object, gathers, and passes the
 * facts to the dump, which prints the main rows first and the authorisation line last. That last
 * line may depend on an answer from the notification center, so the run either ends directly or
 * stays in the event loop until the answer comes. Missing facts become words in the rows instead
 * of stopping the report.
 */
#include "main/BundleReport.h"

#include "main/DesktopEntryFile.h"

#include "BrevixUI/Signals/Notifier.h"
#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Bundle/VersionLine.h"
#include "Platform/Notifications/DBusNotificationCenter.h"
#include "Platform/SecurityScope/SecurityScope.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <memory>

namespace BundleReport {

namespace {

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("yes") : QStringLiteral("NO");
}

QString orNone(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("(none)");
}

// The file manager offers "Compress with Tessary" from the action our desktop file declares,
// and only while the desktop shows the entry at all: its TryExec program must be found.
QString fileManagerAction(const std::optional<QString>& desktopFile, const std::optional<DesktopEntryFile>& entry)
{
    // The checks run from the outermost condition inwards and the first failure is the one
    // reported. A path without an entry means the file was found but could not be read, so these
    // two cases need both arguments.
    if (!desktopFile)
        return QStringLiteral("NO, the desktop file is not installed in the XDG data folders");
    if (!entry)
        return QStringLiteral("NO, the installed desktop file cannot be read");
    const QString entryGroup = QStringLiteral("Desktop Entry");
    const QString actions = entry->value(entryGroup, QStringLiteral("Actions")).value_or(QString());
    // Whole items are compared, not substrings: "compress;open;" splits into "compress", "open"
    // and an empty item and matches, while "compress-all" alone does not.
    const bool declared = actions.split(QLatin1Char(';')).contains(QStringLiteral("compress"));
    if (!declared || entry->value(QStringLiteral("Desktop Action compress"), QStringLiteral("Exec")).value_or(QString()).isEmpty())
        return QStringLiteral("NO, the installed desktop file has no \"Compress with Tessary\" action");
    // An entry without TryExec passes, as the key is optional. findExecutable takes an absolute
    // path as well as a bare name to look up on the PATH.
    if (const auto program = entry->value(entryGroup, QStringLiteral("TryExec")); program && QStandardPaths::findExecutable(*program).isEmpty())
        return QStringLiteral("NO, its program %1 is not found on the PATH, so the desktop hides it").arg(*program);
    return QStringLiteral("yes");
}

}

QString row(const QString& label, const QString& value)
{
    // Cutting comes before padding because leftJustified alone leaves a longer label at full
    // length: "path" gains 22 spaces, and a label of 30 characters loses its last 4.
    return QStringLiteral("  ") + label.left(labelWidth).leftJustified(labelWidth) + QLatin1Char(' ') + value;
}

QStringList securityScopeRows(const QString& home)
{
    // The section is a round trip: make a bookmark of the folder, then resolve that same bookmark.
    // A failure ends it early, so the result has one row, two rows or the full four.
    const auto bookmark = SecurityScope::bookmark(home);
    if (!bookmark)
        return {row(QStringLiteral("bookmark made"), QStringLiteral("NO, the folder is gone"))};
    QStringList rows{row(QStringLiteral("bookmark made"), QStringLiteral("yes (%1 bytes)").arg(bookmark->size()))};
    const auto resolved = SecurityScope::resolve(*bookmark);
    if (!resolved) {
        rows.append(row(QStringLiteral("resolves back"), QStringLiteral("NO, made one it cannot read")));
        return rows;
    }
    // A bookmark holds the canonical path, so the home folder is compared canonical too: a home
    // reached through a symbolic link still resolves back to itself.
    const bool same = QFileInfo(resolved->path).canonicalFilePath() == QFileInfo(home).canonicalFilePath();
    rows.append(row(QStringLiteral("resolves back"), yesNo(same)));
    rows.append(row(QStringLiteral("stale"), yesNo(resolved->isStale)));
    return rows;
}

Facts gather()
{
    // Needs the application object to exist, since applicationFilePath depends on it.
    Facts facts;
    facts.executablePath = QCoreApplication::applicationFilePath();
    const QString desktopFile = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, AppIdentity::desktopFileName());
    std::optional<DesktopEntryFile> entry;
    // locate answers an empty string when nothing is found; the optional then stays unset, which
    // the rows and the action check read as not installed.
    if (!desktopFile.isEmpty()) {
        facts.desktopFile = desktopFile;
        entry = DesktopEntryFile::read(desktopFile);
    }
    if (const QString identifier = AppIdentity::identifier(); !identifier.isEmpty())
        facts.identifier = identifier;
    facts.versionLine = VersionLine::ofThisProgram();
    if (entry) {
        // Either key may be absent from a readable entry; the optional stays empty and is printed
        // as "(none)".
        facts.icon = entry->value(QStringLiteral("Desktop Entry"), QStringLiteral("Icon"));
        facts.category = entry->value(QStringLiteral("Desktop Entry"), QStringLiteral("Categories"));
    }
    // The first is fixed when Qt is built, the second is asked of the running system, so the two
    // can differ, for example when an x86_64 build runs under emulation on arm64.
    facts.builtFor = QSysInfo::buildCpuArchitecture();
    facts.machine = QSysInfo::currentCpuArchitecture();
    facts.canNotify = Notifier::canNotify();
    // Only the variable's presence counts; an empty value still gives true.
    facts.sandboxed = qEnvironmentVariableIsSet("FLATPAK_ID");
    facts.home = QDir::homePath();
    facts.fileManagerAction = fileManagerAction(facts.desktopFile, entry);
    facts.securityScope = securityScopeRows(facts.home);
    return facts;
}

QStringList lines(const Facts& facts)
{
    // An unset identifier shows as "(none)" and also compares unequal to the expected one, so its
    // match row says "NO".
    QStringList result{
        QStringLiteral("bundle"),
        row(QStringLiteral("path"), facts.executablePath),
        row(QStringLiteral("desktop file installed"), yesNo(facts.desktopFile.has_value())),
        row(QStringLiteral("identifier"), orNone(facts.identifier)),
        row(QStringLiteral("matches built-in id"), yesNo(facts.identifier == QLatin1String(expectedIdentifier))),
        row(QStringLiteral("version"), facts.versionLine),
        row(QStringLiteral("icon"), orNone(facts.icon)),
        row(QStringLiteral("category"), orNone(facts.category)),
        QStringLiteral("architecture"),
        row(QStringLiteral("built for"), facts.builtFor),
        row(QStringLiteral("this machine"), facts.machine),
        QStringLiteral("what this unlocks"),
        row(QStringLiteral("system notifications"), yesNo(facts.canNotify)),
        row(QStringLiteral("sandboxed (Flatpak)"), yesNo(facts.sandboxed)),
        row(QStringLiteral("home"), facts.home),
        row(QStringLiteral("file-manager action"), facts.fileManagerAction),
        QStringLiteral("security scope"),
    };
    // These rows belong under the heading that ends the list above, so a new section must go
    // before that heading or after this append.
    result.append(facts.securityScope);
    return result;
}

QString authorisationLine(std::optional<int> status)
{
    const QString label = QStringLiteral("authorisation");
    if (!status)
        return row(label, QStringLiteral("n/a, the desktop file is not installed, so nothing is posted"));
    switch (*status) {
    case 0: return row(label, QStringLiteral("not asked yet"));
    case 1: return row(label, QStringLiteral("DENIED. No notification server answers on the session bus, so the banner will not appear"));
    case 2: return row(label, QStringLiteral("authorised"));
    case 3: return row(label, QStringLiteral("provisional (quiet delivery)"));
    case 4: return row(label, QStringLiteral("ephemeral"));
    // A status outside 0 to 4 keeps its number in the text: 7 gives "unknown (7)".
    default: return row(label, QStringLiteral("unknown (%1)").arg(*status));
    }
}

void dump(QTextStream& out, const Facts& facts, NotificationCenter* center, std::function<void()> done)
{
    out << lines(facts).join(QLatin1Char('\n')) << '\n';
    // Flushed before the center is asked, so the rows are already visible while the answer is
    // pending.
    out.flush();
    if (!facts.canNotify || !center) {
        out << authorisationLine(std::nullopt) << '\n';
        out.flush();
        done();
        return;
    }
    // The callback keeps a reference to the stream, so the caller must keep `out` alive until the
    // answer has come. `done` is moved in and must not be called from here afterwards.
    center->currentAuthorization([&out, done = std::move(done)](int status) {
        out << authorisationLine(status) << '\n';
        out.flush();
        done();
    });
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(AppIdentity::name());
    QCoreApplication::setApplicationVersion(AppIdentity::version());
    const Facts facts = gather();
    QTextStream out(stdout);
    // The notification service is not touched when nothing could be posted anyway.
    std::unique_ptr<DBusNotificationCenter> center;
    // Declared after the application and the stream, the center is destroyed before both of them.
    if (facts.canNotify)
        center = std::make_unique<DBusNotificationCenter>();
    bool finished = false;
    dump(out, facts, center.get(), [&finished] {
        finished = true;
        QCoreApplication::quit();
    });
    // When `done` has already run, its quit() came before the event loop and would not stop a loop
    // started later; the flag skips exec(), which would otherwise wait forever.
    return finished ? 0 : application.exec();
}

}

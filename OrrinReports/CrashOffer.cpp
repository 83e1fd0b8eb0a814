/*
 * Carries reports of crashed runs from the pending folder to the user's decision and on to a mail,
 * the file manager or deletion. The constructor installs the catcher and lists what is pending;
 * offerIfNeeded() lists again, asks, and passes the answer to send() or discard(). Both work on
 * m_pending and leave it empty, so a list is dealt with once. Sending moves the files first, and
 * the mail or the file manager then gets their new paths.
 */
#include "OrrinReports/CrashOffer.h"

#include "OrrinReports/CrashCatcher.h"
#include "OrrinReports/CrashFolder.h"
#include "OrrinReports/CrashHeader.h"
#include "OrrinReports/CrashMail.h"

#include "Platform/Files/FilePaths.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/Files/WorkFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

CrashOffer::CrashOffer(const QString& appName, const QString& supportAddress, const QString& folderName,
                       const std::optional<QString>& directory, CrashOfferServices services)
    : m_appName(appName)
    , m_supportAddress(supportAddress)
    , m_directory(directory.value_or(defaultDirectory(folderName)))
    , m_services(std::move(services))
{
    // Must come before the listing: installing moves the last run's report into the pending
    // folder, and the other order would miss it until the next listing.
    CrashCatcher::install(m_directory, CrashCatcher::header(m_appName, QDateTime::currentDateTimeUtc()));
    m_pending = collectPending(m_directory);
}

QString CrashOffer::offerText(const QString& appName)
{
    return appName + QStringLiteral(" quit unexpectedly. Send report?");
}

bool CrashOffer::hasAddress() const
{
    return CrashMail::isUsableAddress(m_supportAddress);
}

QString CrashOffer::whereReportsGo(const QString& supportAddress)
{
    if (!CrashMail::isUsableAddress(supportAddress))
        return QStringLiteral("This build has no address for reports: Send… shows them in the file manager instead.");
    return QStringLiteral("Reports go by e-mail to %1; your mail program opens with them attached.").arg(supportAddress);
}

void CrashOffer::offerIfNeeded()
{
    // An empty list from the start ends the matter here, before the folder is read again.
    if (m_pending.isEmpty() || !m_services.alerts)
        return;
    // Reports that arrived since the start are offered too, and those removed meanwhile are not;
    // when none is left there is nothing to ask about.
    m_pending = collectPending(m_directory);
    if (m_pending.isEmpty())
        return;
    const CrashAnswer answer = m_services.alerts->askToSend(offerText(), whereReportsGo());
    m_answered = true;
    if (answer == CrashAnswer::send)
        send();
    else if (answer == CrashAnswer::dontSend)
        discard();
    // A question that went unanswered (the application ended under it) leaves the reports pending:
    // the next start asks again.
}

void CrashOffer::send()
{
    // The list of moved files, not the pending one, is what gets attached or shown, as the old
    // paths are gone by then. If nothing could be moved, no mail is started.
    const QStringList moved = moveToSent();
    if (moved.isEmpty())
        return;
    const QString subject = CrashMail::subject(m_appName, m_services.version);
    // Without an address, neither a mail nor a link: the reports are shown, as the offer said.
    const QUrl link = hasAddress() ? CrashMail::fallbackLink(m_supportAddress, subject) : QUrl();
    // Captures copies and shared owners instead of this, so it stays usable if the mail program's
    // answer comes after send() has returned.
    auto byHand = [revealer = m_services.revealer, openUrl = m_services.openUrl, moved, link] {
        if (revealer)
            revealer->reveal(moved);
        if (openUrl && link.isValid())
            openUrl(link);
    };
    if (!m_services.mail || !hasAddress()) {
        byHand();
        return;
    }
    const MailDraft draft{m_supportAddress, subject, CrashMail::body(m_appName), moved};
    m_services.mail->compose(draft, [byHand](bool composed) {
        if (!composed)
            byHand();
    });
}

void CrashOffer::discard()
{
    for (const QString& report : std::as_const(m_pending))
        QFile::remove(report);
    m_pending.clear();
}

QStringList CrashOffer::moveToSent()
{
    const QString sent = CrashFolder::sentFolder(m_directory);
    // Takes the list and empties it in one step, so a second call moves nothing. A report that
    // fails to move is absent from the result but stays on disk, where collectPending() can find
    // it again.
    const QStringList reports = std::exchange(m_pending, {});
    // Only the last batch sent is kept. A link named "sent" goes as a link: nothing is followed.
    WorkFolders::removeTree(sent);
    // A result that tests true means the private folder could not be made ready; the reports then
    // stay in the pending folder.
    if (WorkFolders::ensurePrivateFolder(sent))
        return {};
    QStringList moved;
    for (const QString& report : reports) {
        const auto claimed = SafeFileOps::moveToFreeName(report, sent + QLatin1Char('/') + FilePaths::lastComponent(report));
        if (claimed)
            moved.append(claimed.value());
    }
    return moved;
}

QString CrashOffer::defaultDirectory(const QString& folderName)
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset, empty or relative value is passed over, and the state folder under the user's home
    // is used.
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QLatin1Char('/') + folderName + QStringLiteral("/Crash reports");
}

QStringList CrashOffer::collectPending(const QString& directory)
{
    const QString folder = CrashFolder::pendingFolder(directory);
    // Checked first, so that a link or another user's folder in this place is not listed.
    if (!CrashFolder::isOwnFolder(folder))
        return {};
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    names.erase(std::remove_if(names.begin(), names.end(), [&folder](const QString& name) {
        const QFileInfo entry(folder + QLatin1Char('/') + name);
        // isFile() follows links and would accept one that leads to a regular file, hence the
        // separate link test.
        return name.startsWith(QLatin1Char('.')) || entry.isSymLink() || !entry.isFile();
    }), names.end());
    // Names made by reportName() run from year down to second, so reports of different local times
    // come out oldest first.
    std::sort(names.begin(), names.end());
    QStringList reports;
    for (const QString& name : std::as_const(names))
        reports.append(folder + QLatin1Char('/') + name);
    return reports;
}

// The update machinery behind Updater: reads the feed, whose releases count only with a manifest
// signed by the release key, offers the newest release above the running build, downloads it
// into a private staging folder, checks it against its manifest and only then moves it into the
// Downloads folder.
// Automatic checks (on unless switched off) run at most once a day, the first shortly after
// start; the switch, the last check's time and the skipped build live under the updater's own
// keys in the store it is given. While a check or a download runs, no other check can start.
// Main thread only.
#pragma once

#include "OrrinUpdates/UpdateFeed.h"
#include "OrrinUpdates/UpdatePrompts.h"
#include "OrrinUpdates/UpdateTransport.h"
#include "Platform/Files/WorkFolders.h"

#include <QFile>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class DefaultsStore;

struct UpdateSettings
{
    QUrl feed;
    QByteArray publicKey;             // 32 bytes: what the releases' manifests are signed with
    QString ourBuild;
    QString ourVersion;
    QString stagingParent;            // where private staging folders are made
    QString downloadsFolder;
    int firstCheckDelayMs = 20000;
    qint64 checkIntervalSecs = 24 * 60 * 60;
    std::function<qint64()> now;      // seconds since the epoch; the clock when empty
};

class UpdateController : public QObject
{
    Q_OBJECT
public:
    static inline const QString automaticKey = QStringLiteral("updates.automaticallyChecks");
    static inline const QString lastCheckKey = QStringLiteral("updates.lastCheck");
    static inline const QString skippedBuildKey = QStringLiteral("updates.skippedBuild");

    UpdateController(UpdateSettings settings, std::unique_ptr<UpdateTransport> transport, std::shared_ptr<DefaultsStore> store,
                     std::unique_ptr<UpdatePrompts> prompts, QObject* parent = nullptr);
    ~UpdateController() override;

    // Arms the automatic checks.
    void start();

    bool canCheckForUpdates() const { return m_phase == Phase::idle; }
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);

    // A check the user asked for: its outcome is always shown.
    void checkForUpdates();
    // A check of the schedule's: only a newer release is shown.
    void checkInBackground();

signals:
    // The can-check flag's new value; an invalid value stands for a report without one.
    void canCheckForUpdatesReport(const QVariant& value);

private:
    enum class Phase { idle, checking, downloading };

    void check(bool userInitiated);
    void feedArrived(bool userInitiated, const QString& error, const QByteArray& body);
    void answer(const UpdateFeed::Release& release, OfferAnswer answer);
    void download(const UpdateFeed::Release& release);
    void downloadFinished(const UpdateFeed::Release& release, const QString& error);
    void cancelDownload();
    void discardStaging();
    void setPhase(Phase phase);
    void schedule();
    void scheduledCheck();
    qint64 now() const;

    UpdateSettings m_settings;
    std::unique_ptr<UpdateTransport> m_transport;
    std::shared_ptr<DefaultsStore> m_storeHold;
    DefaultsStore& m_store;
    std::unique_ptr<UpdatePrompts> m_prompts;
    Phase m_phase = Phase::idle;
    QTimer m_timer;
    bool m_started = false;
    // The staging folder of the running download, held so that no other instance's sweep takes it.
    WorkFolders::HeldFolder m_staging;
    std::unique_ptr<QFile> m_stagedFile;
};

#pragma once
// Clipboard watching: while it is on, every new picture copied anywhere on the desktop is read,
// decided by ClipboardRun and, when a smaller picture comes out, swapped for it on the clipboard,
// with the original kept for one Undo. Counts what it saved since launch, records each
// replacement in the session history ("Clipboard") and remembers why the last copy was left alone.
//
// Lives on the main thread. The compression itself runs on the thread pool; its result comes back
// to the main thread, and is written only when the clipboard still holds the very copy it was made
// from, so a picture copied in the meantime always wins. The centre's own writes are told from
// new copies even when the desktop announces them late.

#include "BrevixCore/Clipboard/ClipboardDefaults.h"
#include "BrevixCore/Clipboard/ClipboardEntry.h"
#include "BrevixCore/Clipboard/ClipboardRun.h"
#include "Platform/Pasteboard/Pasteboard.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class DefaultsStore;

class ClipboardCenter : public QObject {
    Q_OBJECT

public:
    using Access = Pasteboard::Access;
    using AccessProbe = std::function<Access()>;
    using Entry = ClipboardEntry;

    // The original copy, and the type it was read under.
    struct UndoPayload {
        QByteArray data;
        QString type;
        bool operator==(const UndoPayload&) const = default;
    };

    static constexpr std::chrono::milliseconds defaultPollInterval { 1000 };

    // Both must outlive the centre. Without a probe, the pasteboard's own answer is used.
    ClipboardCenter(Pasteboard& pasteboard, DefaultsStore& defaults, AccessProbe accessProbe = {},
        QObject* parent = nullptr);
    ~ClipboardCenter() override;

    const std::optional<Entry>& current() const { return m_current; }
    const QList<Entry>& history() const { return m_history; } // newest first
    qint64 savedTotal() const { return m_savedTotal; }
    int imagesTotal() const { return m_imagesTotal; }
    std::optional<ClipboardRun::Kept> lastKept() const { return m_lastKept; }
    bool accessDenied() const { return m_accessDenied; }
    bool isRunning() const { return m_isRunning; }
    bool isCompressing() const { return m_job != nullptr; }
    const std::optional<UndoPayload>& undoPayload() const { return m_undoPayload; }
    qint64 lastSeenChangeCount() const { return m_lastSeenChangeCount; }
    bool canUndo() const { return m_current && m_undoPayload; }

    // What the interface says while access is refused: the session shows the clipboard only to
    // the window in front.
    static QString accessDeniedMessage();

    // Tests poll faster; takes effect at the next start.
    void setPollInterval(std::chrono::milliseconds interval) { m_pollInterval = interval; }

    // Watches while "clipboardWatching" is on and "automaticPaused" is off.
    void refreshWatching();
    // From now on a change of either key starts or stops watching at once, wherever it is made
    // (the Settings switch, the tray's pause), not only when the next refresh comes.
    void followPreferences();
    // Whatever is on the clipboard now counts as seen and is never compressed.
    void startWatching();
    // Also drops a compression still running.
    void stopWatching();

    static Access access(const Pasteboard& pasteboard);

    // One tick: handles a new copy, if there is one.
    void poll();
    // Handles the copy now on the clipboard; the result is applied later, on the main thread.
    void process();
    struct Read {
        QByteArray data;
        QString type;
    };
    // The picture bytes on the clipboard, PNG first, then JPEG, then TIFF.
    std::optional<Read> readImage() const;
    // Puts the replacement on the clipboard and books it; false (nothing booked, the original
    // offered again) when the clipboard would not take it.
    bool replace(const ClipboardRun::Replacement& replacement, const Read& original);
    void retireCurrent();
    // Puts the original back; false when there is nothing to undo or the clipboard refused it. The
    // entry goes into the history marked undone.
    bool undo();

signals:
    void currentChanged();
    void historyChanged();
    void savedTotalChanged();
    void imagesTotalChanged();
    void lastKeptChanged();
    void accessDeniedChanged();
    void isRunningChanged();
    void isCompressingChanged();
    void canUndoChanged();

private:
    void finishJob();
    void apply(const ClipboardRun::Outcome& outcome, const Read& original);
    bool stillHolds(qint64 changeCount, const Read& read) const;
    void dropJob();
    bool write(const QByteArray& data, const QString& type);
    void book(const Entry& entry, const UndoPayload& payload);

    void setCurrent(std::optional<Entry> entry);
    void setHistory(QList<Entry> history);
    void setSavedTotal(qint64 total);
    void setLastKept(std::optional<ClipboardRun::Kept> reason);
    void setAccessDenied(bool denied);
    void setRunning(bool running);
    void setUndoPayload(std::optional<UndoPayload> payload);

    std::optional<Entry> m_current;
    QList<Entry> m_history;
    qint64 m_savedTotal = 0;
    int m_imagesTotal = 0;
    std::optional<ClipboardRun::Kept> m_lastKept;
    bool m_accessDenied = false;
    bool m_isRunning = false;
    AccessProbe m_accessProbe;
    std::optional<UndoPayload> m_undoPayload;
    Pasteboard& m_pasteboard;
    DefaultsStore& m_defaults;
    qint64 m_lastSeenChangeCount = -1;
    bool m_followsPreferences = false;
    QTimer m_timer;
    std::chrono::milliseconds m_pollInterval = defaultPollInterval;
    // The compression in flight, with the change count and the copy it started from.
    QFutureWatcher<std::optional<ClipboardRun::Outcome>>* m_job = nullptr;
    qint64 m_jobChangeCount = -1;
    Read m_jobRead;
};

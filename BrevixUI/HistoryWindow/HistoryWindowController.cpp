/*
 * Keeps one history window in a shared guarded pointer and replaces it whole on every show: the
 * old one is dropped, the stored entries are read and a new view is built on them. The view gets
 * two callbacks that write to the store, one clearing it and one taking out a single entry.
 * window() and view() read the same pointer, so both answer null once the window is dropped.
 */
#include "BrevixUI/HistoryWindow/HistoryWindowController.h"

#include "BrevixUI/Look/ReadingOrder.h"
#include "BrevixCore/History/SessionHistory.h"
#include "BrevixUI/HistoryWindow/HistoryWindow.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/WindowPlacement.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

QPointer<QWidget>& held()
{
    static QPointer<QWidget> window;
    return window;
}

void dropHeld()
{
    if (QWidget* window = held()) {
        // Emptied before close(), so window() already answers null while the close is handled.
        // Deletion is deferred because the view's own onClear leads here: deleting at once would
        // destroy the view while its code is still running.
        held() = nullptr;
        window->close();
        window->deleteLater();
    }
}

}

namespace HistoryWindowController {

void show(DefaultsStore& store, std::optional<QColor> systemAccent)
{
    DesignKit::requireMainThread("HistoryWindowController::show");
    dropHeld();
    const QList<SessionHistory::Entry> entries = SessionHistory::Store::load(store);

    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                            | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    window->setObjectName(QStringLiteral("history"));
    window->setWindowTitle(QString::fromLatin1(windowTitle));
    // Closing hides it; it stays until the next show or a clear.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    DesignEnvironment::setDesignKitTheme(window, BrevixTokens::theme(std::nullopt, store, systemAccent));
    const auto onClear = [&store] {
        SessionHistory::Store::clear(store);
        dropHeld();
    };
    const auto onRemove = [&store](const QUuid& id) {
        // Read again at each removal: a batch stored after the window opened is not in `entries`,
        // and saving that copy would lose it.
        QList<SessionHistory::Entry> stored = SessionHistory::Store::load(store);
        stored.removeIf([&id](const SessionHistory::Entry& entry) { return entry.id == id; });
        SessionHistory::Store::save(stored, store);
    };
    auto* view = new HistoryWindow(entries, onClear, onRemove, store, window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window->setFixedSize(HistoryWindow::width, HistoryWindow::minimumHeight);
    held() = window;

    WindowPlacement::showInFront(*window, true);
    // On the list, whose arrows move between the rows at once; with none, on the window.
    if (!entries.isEmpty())
        view->list()->setFocus(Qt::OtherFocusReason);
    else
        ReadingOrder::giveKeysToWindow(window);
}

QWidget* window()
{
    DesignKit::requireMainThread("HistoryWindowController::window");
    return held().data();
}

HistoryWindow* view()
{
    QWidget* window = held().data();
    return window ? window->findChild<HistoryWindow*>() : nullptr;
}

}

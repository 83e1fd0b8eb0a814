// The model's undo: every edit files its own inverse through registerUndo, and six observers of the
// undo manager keep canUndo, canRedo and the flyout text in step with it.

#include "BrevixUI/AppModel/AppModel.h"

#include "Platform/Undo/UndoManager.h"

void AppModel::registerUndo(const QString& actionName, std::function<void(AppModel&)> action)
{
    MainThread::require("AppModel::registerUndo");
    if (m_undoObservers.isEmpty())
        installUndoObservers();
    UndoManager& undo = *m_undoManager;
    undo.registerUndo(this, [action = std::move(action)](AppModel* model) { action(*model); });
    undo.setActionName(actionName);
    syncUndoState();
    // What undo registers is the redo step; redo's own registrations need nothing more.
    if (undo.isUndoing())
        setCanRedo(true);
    else if (!undo.isRedoing())
        setCanUndo(true);
}

void AppModel::setUndoManager(std::shared_ptr<UndoManager> manager)
{
    MainThread::require("AppModel::setUndoManager");
    if (!manager)
        return; // the model always has an undo manager
    assign(m_undoManager, std::move(manager), &AppModel::undoManagerChanged);
    installUndoObservers();
}

void AppModel::installUndoObservers()
{
    MainThread::require("AppModel::installUndoObservers");
    for (const QMetaObject::Connection& observer : std::as_const(m_undoObservers))
        disconnect(observer);
    UndoManager* undo = m_undoManager.get();
    // The model is each connection's context: once it is gone, its observers are too.
    m_undoObservers = {
        connect(undo, &UndoManager::willUndo, this,
                [this, undo] { setPendingFlyout(UndoManager::undoMenuTitle(undo->undoActionName())); }),
        connect(undo, &UndoManager::willRedo, this,
                [this, undo] { setPendingFlyout(UndoManager::redoMenuTitle(undo->redoActionName())); }),
        connect(undo, &UndoManager::didUndo, this, [this] {
            setFlyout(m_pendingFlyout);
            syncUndoState();
        }),
        connect(undo, &UndoManager::didRedo, this, [this] {
            setFlyout(m_pendingFlyout);
            syncUndoState();
        }),
        connect(undo, &UndoManager::checkpoint, this, [this] { syncUndoState(); }),
        connect(undo, &UndoManager::didCloseGroup, this, [this] { syncUndoState(); }),
    };
    emit undoObserversChanged();
    syncUndoState();
}

void AppModel::syncUndoState()
{
    MainThread::require("AppModel::syncUndoState");
    setCanUndo(m_undoManager->canUndo());
    setCanRedo(m_undoManager->canRedo());
}

std::optional<QString> AppModel::undoMenuTitle() const
{
    MainThread::require("AppModel::undoMenuTitle");
    // The manager's own answer, not the mirror: the mirror may lag inside a turn.
    if (!m_undoManager->canUndo())
        return std::nullopt;
    return m_undoManager->undoMenuItemTitle();
}

std::optional<QString> AppModel::redoMenuTitle() const
{
    MainThread::require("AppModel::redoMenuTitle");
    if (!m_undoManager->canRedo())
        return std::nullopt;
    return m_undoManager->redoMenuItemTitle();
}

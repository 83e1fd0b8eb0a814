// The model's undo: every edit files its own inverse through registerUndo, and six observers of the
// undo manager keep canUndo, canRedo and the flyout text in step with it.

#include "BrevixUI/AppModel/AppModelUndo.h"

#include "BrevixUI/AppModel/AppModel.h"

#include "Platform/Undo/UndoManager.h"

void AppModelUndo::registerUndo(const QString& actionName, std::function<void(AppModel&)> action)
{
    MainThread::require("AppModelUndo::registerUndo");
    if (m_undoObservers.isEmpty())
        installUndoObservers();
    UndoManager& undo = *m_undoManager;
    undo.registerUndo(&model(), [action = std::move(action)](AppModel* model) { action(*model); });
    undo.setActionName(actionName);
    syncUndoState();
    // What undo registers is the redo step; redo's own registrations need nothing more.
    if (undo.isUndoing())
        setCanRedo(true);
    else if (!undo.isRedoing())
        setCanUndo(true);
}

void AppModelUndo::setUndoManager(std::shared_ptr<UndoManager> manager)
{
    MainThread::require("AppModelUndo::setUndoManager");
    if (!manager)
        return; // the model always has an undo manager
    assign(m_undoManager, std::move(manager), &AppModelUndo::undoManagerChanged);
    installUndoObservers();
}

void AppModelUndo::installUndoObservers()
{
    MainThread::require("AppModelUndo::installUndoObservers");
    for (const QMetaObject::Connection& observer : std::as_const(m_undoObservers))
        disconnect(observer);
    UndoManager* undo = m_undoManager.get();
    // The area, which lives and dies with the model, is each connection's context: once the model
    // is gone, its observers are too.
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

void AppModelUndo::syncUndoState()
{
    MainThread::require("AppModelUndo::syncUndoState");
    setCanUndo(m_undoManager->canUndo());
    setCanRedo(m_undoManager->canRedo());
}

std::optional<QString> AppModelUndo::undoMenuTitle() const
{
    MainThread::require("AppModelUndo::undoMenuTitle");
    // The manager's own answer, not the mirror: the mirror may lag inside a turn.
    if (!m_undoManager->canUndo())
        return std::nullopt;
    return m_undoManager->undoMenuItemTitle();
}

std::optional<QString> AppModelUndo::redoMenuTitle() const
{
    MainThread::require("AppModelUndo::redoMenuTitle");
    if (!m_undoManager->canRedo())
        return std::nullopt;
    return m_undoManager->redoMenuItemTitle();
}

void AppModelUndo::setPendingFlyout(std::optional<QString> value)
{
    assign(m_pendingFlyout, std::move(value), &AppModelUndo::pendingFlyoutChanged);
}

void AppModelUndo::setCanUndo(bool value)
{
    assign(m_canUndo, std::move(value), &AppModelUndo::canUndoChanged);
}

void AppModelUndo::setCanRedo(bool value)
{
    assign(m_canRedo, std::move(value), &AppModelUndo::canRedoChanged);
}

void AppModelUndo::setFlyout(std::optional<QString> value)
{
    assign(m_flyout, std::move(value), &AppModelUndo::flyoutChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelUndo.cpp"

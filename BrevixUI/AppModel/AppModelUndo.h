#pragma once
// The app model's undo area: filing undo steps (every area files its own here), the undo manager
// the window shares, canUndo and canRedo and the menu titles, and the flyout text of the step just
// undone or redone (AppModelUndo.cpp). Reached through AppModel::undoing().

#include "BrevixUI/AppModel/AppModelArea.h"

#include "Platform/Undo/UndoManager.h"

#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppModelUndo final : public AppModelArea
{
    Q_OBJECT
public:
    using AppModelArea::AppModelArea;

    // Files one undo step: `action` runs with the model when the step is undone. Steps filed in
    // one turn of the event loop are undone together.
    void registerUndo(const QString& actionName, std::function<void(AppModel&)> action);
    // The window's undo manager replaces the model's own; the observers are installed afresh
    // even when it is the same one.
    void setUndoManager(std::shared_ptr<UndoManager> manager);
    void installUndoObservers();
    // canUndo and canRedo as the undo manager answers now.
    void syncUndoState();
    // "Undo Format", "Undo"; none when there is nothing to undo. Likewise for redo.
    std::optional<QString> undoMenuTitle() const;
    std::optional<QString> redoMenuTitle() const;

    // Stored properties; the writers tell observers only of a real change.
    const std::shared_ptr<UndoManager>& undoManager() const { return use(m_undoManager); }
    const QList<QMetaObject::Connection>& undoObservers() const { return use(m_undoObservers); }
    const std::optional<QString>& pendingFlyout() const { return use(m_pendingFlyout); }
    bool canUndo() const { return use(m_canUndo); }
    bool canRedo() const { return use(m_canRedo); }
    const std::optional<QString>& flyout() const { return use(m_flyout); }
    void setPendingFlyout(std::optional<QString> value);
    void setCanUndo(bool value);
    void setCanRedo(bool value);
    void setFlyout(std::optional<QString> value);

signals:
    void undoManagerChanged();
    void undoObserversChanged();
    void pendingFlyoutChanged();
    void canUndoChanged();
    void canRedoChanged();
    void flyoutChanged();

private:
    friend class AppModel;

    std::shared_ptr<UndoManager> m_undoManager = std::make_shared<UndoManager>();
    QList<QMetaObject::Connection> m_undoObservers; // none until first needed
    std::optional<QString> m_pendingFlyout;
    bool m_canUndo{false};
    bool m_canRedo{false};
    std::optional<QString> m_flyout;
};

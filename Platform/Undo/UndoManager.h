#pragma once
// The undo stack behind every edit of the application, on the desktop platform's model rather than
// QUndoStack's command objects: an edit registers its own inverse (a handler on a target), and
// running that inverse registers the inverse of the inverse, which becomes the redo step.
//
// Steps registered during one turn of the event loop form one group, opened by the first
// registration and closed when control returns to the loop (closeTurnGroup() closes it at once,
// for tests and for callers that must close it early). beginGroup()/endGroup() nest named groups
// inside it; a nested group is folded into its parent when it ends. Undo runs a group's actions in
// reverse order and files what they register as one redo step; redo files back onto the undo
// stack. A registration outside undo and redo clears the redo stack. A group that ends empty
// vanishes. Undo and redo first close an open turn group, and are refused inside a nested group.
// A target's steps are dropped when the target is destroyed.
//
// Bound to the thread that made it (the main thread): any call from another thread stops the
// process.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <type_traits>
#include <vector>

class UndoManager : public QObject {
    Q_OBJECT

public:
    explicit UndoManager(QObject* parent = nullptr);
    ~UndoManager() override;

    // Files one action, run when the step is undone (or redone, while undoing): the handler is
    // called with the target, or with nothing when it takes no argument, and never once the
    // target is gone. Outside undo and redo it opens the turn group when none is open and clears
    // the redo stack.
    template <typename Target, typename Handler>
    void registerUndo(Target* target, Handler handler)
    {
        QPointer<Target> guarded(target);
        file(target, [guarded, handler = std::move(handler)]() mutable {
            if (!guarded)
                return;
            if constexpr (std::is_invocable_v<Handler&, Target*>)
                handler(guarded.data());
            else
                handler();
        });
    }
    // Names the step being filled: the innermost open group, else the step on top of the stack
    // that registrations go to (the redo stack while undoing).
    void setActionName(const QString& name);

    // A nested group (a turn group is opened first when none is open). Its name, when it has
    // actions, becomes its parent's name as it is folded in.
    void beginGroup(const QString& name = {});
    void endGroup(); // ignored, with a warning, when no group is open
    // Closes the open turn group now, as the event loop would; nested groups must be ended first.
    void closeTurnGroup();
    int groupingLevel() const { return int(m_open.size()); }

    bool canUndo() const;
    bool canRedo() const;
    // False, with a warning, when refused: inside a nested group or during another undo or redo.
    bool undo();
    bool redo();
    bool isUndoing() const { return m_running == Running::undoing; }
    bool isRedoing() const { return m_running == Running::redoing; }

    QString undoActionName() const;
    QString redoActionName() const;
    // "Undo Format"; "Undo" when the step has no name. Likewise for redo.
    QString undoMenuItemTitle() const { return undoMenuTitle(undoActionName()); }
    QString redoMenuItemTitle() const { return redoMenuTitle(redoActionName()); }
    static QString undoMenuTitle(const QString& actionName);
    static QString redoMenuTitle(const QString& actionName);

    int undoCount() const { return int(m_undoStack.size()); }
    int redoCount() const { return int(m_redoStack.size()); }

    // Both stacks, and whatever the open groups hold (the groups stay open).
    void removeAllActions();
    void removeAllActions(QObject* target);

signals:
    void willUndo();
    void didUndo();
    void willRedo();
    void didRedo();
    // A nested group opened, a group closed, an undo or redo is about to start, or steps were
    // dropped: a moment to look at canUndo() and canRedo() again.
    void checkpoint();
    void didOpenGroup();
    void didCloseGroup();

private:
    struct Action {
        QObject* target; // identity only: the handler guards its own access
        std::function<void()> handler;
    };
    struct Group {
        QString name;
        std::vector<Action> actions;
    };
    struct OpenGroup {
        Group group;
        bool isTurn = false;
    };
    enum class Running { nothing, undoing, redoing };

    void file(QObject* target, std::function<void()> action);
    void checkThread() const;
    void openTurnGroup();
    void scheduleTurnClose();
    void closeTopGroup();
    void watch(QObject* target);
    bool run(Running direction);
    std::vector<Group>& stackBeingFilled() { return isUndoing() ? m_redoStack : m_undoStack; }
    const Group* topUndoGroup() const;

    std::vector<Group> m_undoStack;
    std::vector<Group> m_redoStack;
    std::vector<OpenGroup> m_open; // [0] is the top-level group
    Running m_running = Running::nothing;
    quint64 m_turn = 0;            // counts turn groups, so a late close cannot end a newer one
    bool m_turnCloseDeferred = false;
    QHash<QObject*, QMetaObject::Connection> m_watched; // targets whose destruction drops their steps
};

/*
 * Collects inverse actions into groups and runs them back on undo or redo. m_open holds the groups
 * being filled, outermost first: file() adds to the innermost, endGroup() folds it into its
 * parent, and closeTopGroup() moves the last one onto a stack. The outermost group belongs either
 * to the current event loop turn or to a running undo or redo. run() takes a step off one stack,
 * opens a fresh group and calls the step's handlers, so that what they register lands on the other
 * stack. m_running decides which stack is filled, so it must stay set until that group is closed.
 */
#include "Platform/Undo/UndoManager.h"

#include <QThread>
#include <QtDebug>

#include <algorithm>

UndoManager::UndoManager(QObject* parent)
    : QObject(parent)
{
}

UndoManager::~UndoManager()
{
    // A target going with this manager (the manager itself, or one of its children) must not
    // reach back into it while it is half destroyed.
    for (const QMetaObject::Connection& connection : std::as_const(m_watched))
        disconnect(connection);
}

void UndoManager::checkThread() const
{
    // thread() is the thread this object belongs to now, so the check follows the object if it is
    // moved.
    if (QThread::currentThread() != thread())
        qFatal("UndoManager used off its own thread");
}

void UndoManager::file(QObject* target, std::function<void()> action)
{
    checkThread();
    if (!target) {
        qWarning("UndoManager: an undo action needs a target; ignored");
        return;
    }
    // Handlers called by run() register while m_running is set: they must not clear the redo
    // stack, and run() has already opened the group they fill.
    if (m_running == Running::nothing) {
        if (m_open.empty())
            openTurnGroup();
        m_redoStack.clear();
    }
    m_open.back().group.actions.push_back({ target, std::move(action) });
    watch(target);
}

void UndoManager::setActionName(const QString& name)
{
    checkThread();
    if (!m_open.empty()) {
        // A nested group's name reaches the step only if endGroup() folds it in with actions.
        m_open.back().group.name = name;
        return;
    }
    auto& stack = stackBeingFilled();
    if (!stack.empty())
        stack.back().name = name;
}

void UndoManager::openTurnGroup()
{
    m_open.push_back({ {}, true });
    // Must come before scheduleTurnClose(), which copies the number into the queued call.
    ++m_turn;
    scheduleTurnClose();
    emit didOpenGroup();
}

void UndoManager::scheduleTurnClose()
{
    // A queued call runs once the code that registered has returned to the event loop.
    QMetaObject::invokeMethod(
        this,
        [this, turn = m_turn] {
            // The group this call was meant for may be gone. If group 4 was closed early and group
            // 5 opened in the same turn, the call carrying 4 finds m_turn at 5 and leaves it
            // alone. If an event loop runs inside an undo handler, the number can still match, but
            // the outermost group is then the undo's own, and isTurn is false.
            if (m_turn != turn || m_open.empty() || !m_open.front().isTurn)
                return;
            if (m_open.size() > 1) {
                // A nested group spans turns (a modal loop ran inside it): close when it ends.
                m_turnCloseDeferred = true;
                // endGroup() sees the flag and queues a new close once only the turn group is
                // left.
                return;
            }
            closeTopGroup();
        },
        Qt::QueuedConnection);
}

void UndoManager::beginGroup(const QString& name)
{
    checkThread();
    if (m_open.empty())
        openTurnGroup();
    m_open.push_back({ { name, {} }, false });
    emit checkpoint();
    emit didOpenGroup();
}

void UndoManager::endGroup()
{
    checkThread();
    if (m_open.size() < 2) {
        // The top level belongs to the event loop's turn or to a running undo, never to a caller.
        qWarning("UndoManager: endGroup without a matching beginGroup; ignored");
        return;
    }
    // Moved out first, because pop_back() destroys the entry; the parent is looked up only after
    // that.
    Group ended = std::move(m_open.back().group);
    m_open.pop_back();
    Group& parent = m_open.back().group;
    // An empty group leaves no trace, not even its name. Otherwise the last named group wins:
    // "Move" followed by "Resize" names the parent "Resize", and an unnamed group leaves the name
    // as it was.
    if (!ended.actions.empty()) {
        std::move(ended.actions.begin(), ended.actions.end(), std::back_inserter(parent.actions));
        if (!ended.name.isEmpty())
            parent.name = ended.name;
    }
    emit checkpoint();
    emit didCloseGroup();
    if (m_open.size() == 1 && m_open.front().isTurn && m_turnCloseDeferred) {
        m_turnCloseDeferred = false;
        // Queued again rather than closed here, so that registrations made later in this turn
        // still join the same step.
        scheduleTurnClose();
    }
}

void UndoManager::closeTurnGroup()
{
    checkThread();
    // Also returns when the outermost group belongs to a running undo or redo, which run() closes
    // itself.
    if (m_open.empty() || !m_open.front().isTurn)
        return;
    if (m_open.size() > 1) {
        qWarning("UndoManager: the turn group cannot close inside a nested group");
        return;
    }
    closeTopGroup();
}

// Drops all of m_open after taking the first entry, so callers make sure beforehand that no nested
// group is left.
void UndoManager::closeTopGroup()
{
    Group closed = std::move(m_open.front().group);
    m_open.clear();
    m_turnCloseDeferred = false;
    // An undo whose handlers registered nothing therefore leaves nothing to redo.
    if (!closed.actions.empty())
        stackBeingFilled().push_back(std::move(closed));
    emit checkpoint();
    emit didCloseGroup();
}

bool UndoManager::canUndo() const
{
    // The open turn group counts: undo closes it first.
    return topUndoGroup() != nullptr;
}

bool UndoManager::canRedo() const
{
    return !m_redoStack.empty();
}

const UndoManager::Group* UndoManager::topUndoGroup() const
{
    // Nested groups are searched too, since their actions reach the turn group only when they end.
    const bool turnHasActions = !m_open.empty() && m_open.front().isTurn
        && std::any_of(m_open.begin(), m_open.end(), [](const OpenGroup& g) { return !g.group.actions.empty(); });
    if (turnHasActions)
        return &m_open.front().group;
    return m_undoStack.empty() ? nullptr : &m_undoStack.back();
}

QString UndoManager::undoActionName() const
{
    const Group* top = topUndoGroup();
    return top ? top->name : QString();
}

QString UndoManager::redoActionName() const
{
    return m_redoStack.empty() ? QString() : m_redoStack.back().name;
}

QString UndoManager::undoMenuTitle(const QString& actionName)
{
    return actionName.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + actionName;
}

QString UndoManager::redoMenuTitle(const QString& actionName)
{
    return actionName.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + actionName;
}

bool UndoManager::undo()
{
    return run(Running::undoing);
}

bool UndoManager::redo()
{
    return run(Running::redoing);
}

bool UndoManager::run(Running direction)
{
    checkThread();
    const bool undoing = direction == Running::undoing;
    if (m_running != Running::nothing) {
        qWarning("UndoManager: %s refused during another undo or redo", undoing ? "undo" : "redo");
        return false;
    }
    if (m_open.size() > 1) {
        qWarning("UndoManager: %s refused inside a nested group", undoing ? "undo" : "redo");
        return false;
    }
    // The edits of the current turn become the newest undo step, so an undo right after an edit
    // takes back that edit.
    if (!m_open.empty())
        closeTopGroup();
    std::vector<Group>& source = undoing ? m_undoStack : m_redoStack;
    if (source.empty())
        return false;

    emit checkpoint();
    if (undoing)
        emit willUndo();
    else
        emit willRedo();
    if (source.empty()) // an observer dropped the steps
        return false;

    // Held in a local variable while its handlers run, so a handler that calls removeAllActions()
    // cannot destroy the list being walked.
    Group step = std::move(source.back());
    source.pop_back();
    m_running = direction;
    // What the actions register is the opposite step; it keeps this step's name unless they
    // name it themselves.
    m_open.push_back({ { step.name, {} }, false });
    try {
        // Last registered, first run: A, B, C run as C, B, A. Their inverses are filed in that
        // order, so the opposite step, reversed again, starts with the inverse of A.
        for (auto action = step.actions.rbegin(); action != step.actions.rend(); ++action)
            action->handler();
    } catch (...) {
        // The step is already off its stack and is not put back, and what its handlers registered
        // so far is dropped. Clearing m_running lets later calls work again.
        m_open.clear();
        m_running = Running::nothing;
        throw;
    }
    if (m_open.size() > 1)
        qWarning("UndoManager: an undo action left %d group(s) open; ended", int(m_open.size()) - 1);
    while (m_open.size() > 1)
        endGroup();
    // m_running is still set here, which sends the group to the redo stack while undoing and to
    // the undo stack while redoing.
    closeTopGroup();
    m_running = Running::nothing;

    if (undoing)
        emit didUndo();
    else
        emit didRedo();
    return true;
}

void UndoManager::watch(QObject* target)
{
    // One connection serves all the actions of a target.
    if (m_watched.contains(target))
        return;
    // By the time destroyed() is emitted only the QObject part of the target is left, so the
    // pointer is used just for comparison and lookup.
    m_watched.insert(target, connect(target, &QObject::destroyed, this, [this, target] { removeAllActions(target); }));
}

void UndoManager::removeAllActions()
{
    checkThread();
    m_undoStack.clear();
    m_redoStack.clear();
    // The groups themselves stay, because a running undo still needs its group for what its
    // handlers register next.
    for (OpenGroup& open : m_open)
        open.group.actions.clear();
    for (const QMetaObject::Connection& connection : std::as_const(m_watched))
        disconnect(connection);
    m_watched.clear();
    emit checkpoint();
}

void UndoManager::removeAllActions(QObject* target)
{
    checkThread();
    bool removed = false;
    auto strip = [&](Group& group) {
        const auto before = group.actions.size();
        std::erase_if(group.actions, [target](const Action& action) { return action.target == target; });
        removed = removed || group.actions.size() != before;
    };
    for (auto* stack : { &m_undoStack, &m_redoStack }) {
        for (Group& group : *stack)
            strip(group);
        // A step with actions on two targets keeps those of the other one; a step left empty goes,
        // so that undo never runs a step that does nothing.
        std::erase_if(*stack, [](const Group& group) { return group.actions.empty(); });
    }
    for (OpenGroup& open : m_open)
        strip(open.group);
    if (auto watched = m_watched.find(target); watched != m_watched.end()) {
        disconnect(*watched);
        m_watched.erase(watched);
    }
    if (removed)
        emit checkpoint();
}

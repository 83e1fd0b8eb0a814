// The one arbiter of the mouse pointer. Views ask for a pointer while the mouse is over them
// (PointerCursor, PaintedRegions); requests nest and overlap, and the deepest request wins, the
// latest made or renewed among equals. Nothing changes while a mouse button is held (a drag keeps
// its pointer); the pointer catches up at the next claim after release.
//
// The pointer is set on the claiming window (the arrow unsets it), so a widget with a cursor of
// its own, a text field's I-beam, still wins inside it. Main thread only.
#pragma once

#include <QCursor>
#include <QHash>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

class QWidget;

class PointerArbiter {
public:
    struct Claim
    {
        qint64 depth = 0;
        QCursor cursor;
        qint64 order = 0;
        QPointer<QWidget> window;
    };

    // Makes `cursor` the pointer over `window` (nullptr: no window is known yet).
    using Setter = std::function<void(QWidget* window, const QCursor& cursor)>;
    // The pointer now in effect over `window`, whoever set it.
    using Current = std::function<std::optional<QCursor>(QWidget* window)>;
    using ButtonsDown = std::function<bool()>;

    static PointerArbiter& shared();

    // Stores (or replaces) the claim with the next order, then refreshes.
    void claim(const QUuid& id, qint64 depth, const QCursor& cursor, QWidget* window);
    // Removes the claim; refreshes only when there was one.
    void release(const QUuid& id);
    bool hasClaim(const QUuid& id) const { return m_claims.contains(id); }

    // The winning claim's pointer, none without claims.
    std::optional<QCursor> topCursor() const;
    // Makes the winner (or the arrow) the pointer; nothing while a button is held or when it is
    // already recorded and in effect.
    void refresh();

    // The pointer last set; clearing it makes the next refresh set the winner again (for code
    // that knows the pointer may have changed behind the arbiter's back).
    const std::optional<QCursor>& shown() const { return m_shown; }
    void clearShown() { m_shown.reset(); }
    qint64 counter() const { return m_counter; }

    // Stored operations a test replaces; empty ones restore the defaults.
    void setSetter(Setter setter);
    void setCurrent(Current current);
    void setButtonsDown(ButtonsDown buttonsDown);
    // Back to a fresh arbiter with the default operations (tests).
    void reset();

    // The same pointer: the same shape and, for drawn pointers, the same picture and hot spot.
    static bool samePointer(const QCursor& a, const QCursor& b);

private:
    PointerArbiter();
    std::optional<Claim> winner() const;

    QHash<QUuid, Claim> m_claims;
    qint64 m_counter = 0;
    std::optional<QCursor> m_shown;
    QPointer<QWidget> m_shownWindow;
    Setter m_setter;
    Current m_current;
    ButtonsDown m_buttonsDown;
};

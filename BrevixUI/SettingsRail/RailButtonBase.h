// What the rail's painted buttons share: one Tab stop that a click never takes, Space, Return and
// Enter press it, a repaint when focus comes or goes (for the ring), and the pointer's hover
// followed into isHovering(). A click runs the owner's action; without one the button does
// nothing. Accessible as Qt's push button: named by its text unless an owner names it.
#pragma once

#include <QAbstractButton>
#include <QPointer>

#include <functional>

class DefaultsStore;
class QAbstractAnimation;

class RailButtonBase : public QAbstractButton {
    Q_OBJECT

public:
    bool isHovering() const { return m_hovering; }
    // Follows the pointer as an enter or leave event would (tests and proofs use it too).
    void setHovering(bool hovering);
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    DefaultsStore& store() const { return m_store; }

protected:
    RailButtonBase(std::function<void()> action, DefaultsStore& store, QWidget* parent);

    // Called after the hover flag changed.
    virtual void hoverDidChange() {}
    // Moves a 0...1 property towards the hover flag with an ease-out of `durationMs`, at once
    // with reduced motion; a newer change stops the one still running.
    void easeTowardsHover(const char* property, int durationMs);
    // Repaints when the text scale changes; sizes follow.
    virtual void textScaleDidChange();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_action;
    DefaultsStore& m_store;
    bool m_hovering = false;
    QPointer<QAbstractAnimation> m_easing;
};

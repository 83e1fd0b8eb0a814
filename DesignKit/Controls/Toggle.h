// DKToggle: a setting turned on or off with a painted switch, beside a label and an optional
// description (see TogglePlan). A click anywhere on it, Space or Enter flips it and writes the
// new state (toggled); nothing animates. One Tab stop, the focus ring around the switch;
// accessible as a checkable check box (Qt has no switch role) named by the label, described by
// the description, with the toggle action.
#pragma once

#include "DesignKit/Controls/TogglePlan.h"

#include <QWidget>

class DKToggle : public QWidget {
    Q_OBJECT

public:
    DKToggle(const QString& label, std::optional<QString> description, bool isOn, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    std::optional<QString> description() const { return m_description; }
    bool isOn() const { return m_isOn; }
    // The caller's state; writes nothing back.
    void setOn(bool on);
    // Flips the state as a click does.
    void toggle();

    TogglePlan plan() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void toggled(bool isOn);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_label;
    std::optional<QString> m_description;
    bool m_isOn;
    bool m_pressed = false;
};

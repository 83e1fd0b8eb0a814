// The named on/off switch of every settings surface (the Settings window, the preset editor, the
// rail, the watermark editor): a 36 × 20 capsule with its knob, its track the desktop's success
// green when on. Its name is never drawn (the row beside it shows the words) but names it for
// assistive technology. It keeps no value of its own beyond what its owner set: a flip calls the
// owner's setter with the new value and shows it.
#pragma once

#include <QAbstractButton>

#include <functional>

class SettingsSwitch : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int trackWidth = 36;
    static constexpr int trackHeight = 20;
    static constexpr int knobInset = 2;

    SettingsSwitch(const QString& name, bool isOn, std::function<void(bool)> setOn, QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    // The owner's value, shown without calling the setter back.
    void setOn(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(bool)> m_setOn;
    bool m_quiet = false;
};

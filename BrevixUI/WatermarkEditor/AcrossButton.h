// The Position group's Across button: "Across" (13 pt medium) on a full-width bar 32 high with
// 8 pt corners, in the accent's brand colour with on-brand words while the mark is spread across
// the picture, else a "well" bar with a "border" edge and "text2" words. Its own word names it, so
// it has no hover label. Read out as "Across", selected while on. The owner decides what a press
// does and says when the state changed. Main thread.
#pragma once

#include <QAbstractButton>

class DefaultsStore;

class AcrossButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int barHeight = 32;
    static constexpr double radius = 8;
    static constexpr const char* exemption = "the button's own word, Across, names it";

    AcrossButton(bool isOn, DefaultsStore& store, QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A press never flips the drawn state by itself: the owner's value does.
    void nextCheckState() override {}

private:
    DefaultsStore& m_store;
};

#pragma once
// The drop animation's chooser: a row of three boxes, Tiles, Breath and Fan, each playing its
// motion in miniature (132 × 84, so at the smallest scale) above the motion's name. The chosen
// box has a brand border and a faint halo just outside it; the others a quiet border.
//
// It reads and writes "dropMotion" itself (DropMotions), so the main window plays the chosen
// motion from the next drag on, and follows the preference when it changes elsewhere. Clicking a
// box stores its motion and plays it again from the start: the box is blanked at once (without
// animation) and shown again, animated, 0.05 s later, unless another box was clicked meanwhile (then
// that click's own delay replays the other box, and the first one comes back at once).
//
// One Tab stop: Left and Right choose the motion before or after. Assistive technology sees a
// group with one button per box ("Drop animation: Tiles"), the chosen one selected; the pictures
// themselves are decoration. Each box shows the pointing hand and, being self-explanatory, carries
// no hover label.

#include "BrevixUI/Preferences/DropMotion.h"
#include "BrevixUI/SettingsRail/ChoiceGroup.h"

#include <QWidget>

#include <array>
#include <optional>

class DefaultsStore;
class DropMotionScene;
class UIFont;

class DropMotionPicker : public QWidget, public ChoiceGroup
{
    Q_OBJECT

public:
    static constexpr int pictureWidth = 132;
    static constexpr int pictureHeight = 84;
    static constexpr int boxGap = 12;
    static constexpr int nameGap = 6;
    static constexpr double nameSize = 11;
    // The halo rings the chosen picture 3 beyond its edge: the picker keeps that much room around
    // its pictures so the halo is never cut off.
    static constexpr int haloMargin = 3;
    static constexpr double pictureRadius = 8;
    static constexpr double haloRadius = 11;
    static constexpr double haloWidth = 3;
    static constexpr int replayDelayMs = 50;
    static constexpr const char* exemption = "the box shows the motion and says its name";

    explicit DropMotionPicker(DefaultsStore& store, QWidget* parent = nullptr);

    // The chosen motion, as stored.
    DropMotion motion() const;
    // The motion whose box is being replayed.
    std::optional<DropMotion> resetting() const { return m_resetting; }
    // What a click on the box of `motion` does.
    void pick(DropMotion motion);
    DropMotionScene* scene(DropMotion motion) const;
    QWidget* box(DropMotion motion) const;

    // Each box's picture and name, in the picker's coordinates.
    QRect pictureRect(int index) const;
    QRect nameRect(int index) const;
    UIFont nameFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return sizeHint().height(); }

    // ChoiceGroup
    QString groupLabel() const override;
    int choiceCount() const override { return int(DropMotions::all.size()); }
    QString choiceName(int index) const override;
    bool choiceSelected(int index) const override;
    QRect choiceRect(int index) const override;
    int focusedChoice() const override;
    void pressChoice(int index) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int nameHeight() const;
    int contentTop() const;
    void place();
    void applyScenes();
    void refresh();

    DefaultsStore& m_store;
    std::optional<DropMotion> m_resetting;
    std::array<QWidget*, 3> m_boxes{};
    std::array<DropMotionScene*, 3> m_scenes{};
};

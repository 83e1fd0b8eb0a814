// The accent chooser: one 16-point dot per accent in the swatch order (blue, violet, pink,
// orange, green, cyan), 8 apart, each in its accent's own brand colour in either scheme. The
// selected one (the owner's value equal to its name, exactly) is ringed 2 wide, 24 across, in
// the palette's text ink; a value naming no accent rings none. A click writes the accent's name
// through the owner's binding and changes nothing else. The ring reaches 4 past the dots, inside
// the control's own edges.
//
// One Tab stop; Left and Right choose the neighbouring accent; each swatch is a button named by
// its accent ("blue"), the chosen one selected; a colour swatch is its own name, so none carries
// hover words. Disabled, it is drawn at 40 % and takes no clicks. The dots and their ring grow
// with the text size, as the words beside them do.
#pragma once

#include "BrevixUI/SettingsParts/PrefsPlan.h"
#include "BrevixUI/SettingsRail/RailBinding.h"
#include "BrevixUI/SettingsRail/RailChoiceControl.h"

class AccentSwatches : public RailChoiceControl {
    Q_OBJECT

public:
    static constexpr const char* swatchExemption = "a colour swatch is its own name";
    static constexpr double disabledOpacity = 0.4;

    AccentSwatches(RailBinding<QString> selection, DefaultsStore& store, QWidget* parent = nullptr);

    AccentSwatchesPlan plan() const;
    std::optional<int> selectedIndex() const override;
    int focusedChoice() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    QList<QRectF> choiceRects() const override;
    QString exemption() const override { return QString::fromLatin1(swatchExemption); }
    void writeChoice(int index) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    RailBinding<QString> m_selection;
};

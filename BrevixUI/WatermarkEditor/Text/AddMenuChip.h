// The chip row's "Add": a chip in the chip look whose label is "Add" and a small chevron 3 apart
// (drawn, so assistive technology hears only "Add"), opening its menu under it. It carries no
// hover words of its own: the chip says what it does and the menu shows each value. Main thread.
#pragma once

#include "BrevixUI/WatermarkEditor/Chip.h"

class QMenu;

class AddMenuChip : public Chip {
    Q_OBJECT

public:
    static constexpr double gap = 3;
    static constexpr double chevronSize = 11; // the caption size, following the text scale
    static constexpr const char* tipExemption = "the chip says what it does, and the menu shows each value";

    AddMenuChip(QMenu* menu, DefaultsStore& store, QWidget* parent = nullptr);

    QMenu* menu() const { return m_menu; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double chevron() const;

    QMenu* m_menu;
};

// The exact-size shape as seven pills, each a small glyph of the shape and its word, wrapping
// over as many lines as the width needs. A click writes the pill's shape into the owner's
// binding, also when it is already the selection; nothing animates and the pointer stays the
// arrow. The pills carry no hover label (each is its own ratio). Spoken as the group "Size".
#pragma once

#include "BrevixUI/RailControls/ShapePillsPlan.h"
#include "BrevixUI/SettingsRail/RailBinding.h"
#include "BrevixUI/SettingsRail/RailChoiceControl.h"

class RailShapePills : public RailChoiceControl {
    Q_OBJECT

public:
    static constexpr const char* pillExemption = "the pill is its own ratio";

    RailShapePills(RailBinding<SizeShape> selection, DefaultsStore& store, QWidget* parent = nullptr);

    ShapePillsPlan plan() const { return planFor(width()); }
    ShapePillsPlan planFor(double width) const;
    std::optional<int> selectedIndex() const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QList<QRectF> choiceRects() const override;
    QString exemption() const override { return QString::fromLatin1(pillExemption); }
    void writeChoice(int index) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<SizeShape> hoveredShape() const;

    RailBinding<SizeShape> m_selection;
};

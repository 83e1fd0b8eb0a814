// The strip's two popovers, each a rail popover hanging under its control with the beak on the
// control's bottom edge: the privacy note and the feature catalogue in its 560 x 560 frame. A click
// on the opener while one is open only closes it: the click is not handed on to the opener,
// which would open it again at once.
#pragma once

#include "BrevixUI/Rail/RailPopover.h"

class DefaultsStore;
class FeaturesWindow;
class QLabel;

class StripPopover : public RailPopover {
    Q_OBJECT

public:
    StripPopover(int width, int padding, int spacing, QWidget* opener);
};

// The privacy note: two texts 12 apart in a 228-wide column, 16 of padding all round.
class LockPopover : public StripPopover {
    Q_OBJECT

public:
    static constexpr int columnWidth = 228;
    static constexpr int padding = 16;
    static constexpr int spacing = 12;
    static const QString headline;
    static const QString detail;

    LockPopover(DefaultsStore& store, QWidget* opener);

    QLabel* headlineLabel() const { return m_headline; }
    QLabel* detailLabel() const { return m_detail; }

private:
    QLabel* m_headline;
    QLabel* m_detail;
};

// The feature catalogue's popover: the features view on its Features tab, built 560 wide and at
// least 560 tall, in a frame of exactly 560 by 560. Its Guide tab shows the guide page the
// application registered for the features window.
class FeaturesPopover : public StripPopover {
    Q_OBJECT

public:
    static constexpr int side = 560;

    FeaturesPopover(DefaultsStore& store, QWidget* opener);
    QWidget* frame() const { return m_frame; }
    FeaturesWindow* catalogue() const { return m_catalogue; }

private:
    QWidget* m_frame;
    FeaturesWindow* m_catalogue;
};

// The What's New view: the releases (all of them when none are given) in a scroll area 520 wide
// and at least 560 tall on the "canvas" colour, in the theme and scheme of the view environment.
#pragma once

#include "BrevixUI/Signals/WhatsNewRules.h"

#include <QScrollArea>

class DefaultsStore;

class WhatsNewView : public QScrollArea {
    Q_OBJECT

public:
    // `all`: the catalogue's releases, shown when `shown` is empty.
    WhatsNewView(DefaultsStore& defaults, QList<WhatsNew::Release> all, QList<WhatsNew::Release> shown = {},
                 QWidget* parent = nullptr);

    QWidget* content() const { return widget(); }

protected:
    void paintEvent(QPaintEvent* event) override; // the canvas under the content, to every edge
};

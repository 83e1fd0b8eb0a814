// The application's style: Fusion, with menus marking choices the desktop way. An entry that can
// be checked draws nothing while it is off and a check mark (not a ticked box) while it is on, so
// a menu of choices shows one mark on the chosen entry and no row of empty boxes; the column the
// mark stands in is kept, so the entries' titles stay aligned.
#pragma once

#include <QProxyStyle>

class MenuMarks : public QProxyStyle {
    Q_OBJECT

public:
    MenuMarks();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

    // Makes it the application's style unless it already is.
    static void install();
};

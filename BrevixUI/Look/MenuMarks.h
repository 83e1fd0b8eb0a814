// The application's style: Fusion, with menus marking choices the desktop way. An entry that can
// be checked draws nothing while it is off and a check mark (not a ticked box) while it is on, so
// a menu of choices shows one mark on the chosen entry and no row of empty boxes; the column the
// mark stands in is kept, so the entries' titles stay aligned.
// The push buttons the toolkit still makes (those of alerts and of the file panel) are drawn as
// the application's own: the quiet outlined button, and the default one filled with the accent,
// its title in whichever of black and white reads better; buttons carry no icons, and alerts
// show no stock warning or question symbols. A button that destroys (an alert's "Clear History",
// "Stop Watching") is drawn in the danger ink. A toolkit combo box's list draws no tick over its
// words, and a menu taller than the screen scrolls. A menu's dividers are drawn in an ink of at
// least 3 : 1 against the menu (Fusion's own are all but invisible on a dark one), and its
// headings (MenuHeading) flat in its quiet ink; no disabled words are embossed. An entry is as
// wide as its check column is drawn at large text sizes, so its words are not cut. A lone Alt
// press and release puts the keyboard on the window's menu bar; the menus' Alt letters are
// underlined only while the keys are on them (AltMnemonics). Stock check boxes, tool icons and
// list icons follow the text size, a check box's edge shows on its panel (StockControls).
#pragma once

#include <QProxyStyle>

class QStyleOptionButton;
class QStyleOptionMenuItem;

class MenuMarks : public QProxyStyle {
    Q_OBJECT

public:
    MenuMarks();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returned = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

    // Makes it the application's style unless it already is.
    static void install();

    // The least contrast of a divider against its menu.
    static constexpr double dividerContrast = 3.0;
    // What a menu in `palette` is filled with (as Fusion fills it), and its dividers' ink: the
    // quietest mix of the menu's text into that fill that reaches dividerContrast.
    static QColor menuFill(const QPalette& palette);
    static QColor dividerInk(const QPalette& palette);

private:
    void drawButton(const QStyleOptionButton& button, QPainter& painter, const QWidget* widget) const;
    bool drawMenuPart(const QStyleOptionMenuItem& item, QPainter& painter, const QWidget* widget) const;
};

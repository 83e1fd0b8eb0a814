// A themed pop-up button: the chosen entry's words (elided to the width) beside a small chevron,
// on the field surface with its hairline, 28 high. A click (or Space, Return, Enter) opens the
// menu the owner gave it, with the checked entry under the pointer. The owner replaces the menu
// and the words whenever what it shows changes; the button keeps neither a selection nor a
// value. Its name is spoken; its words are its value. The face and the opening of the menu are
// shared with PopUpChoice, so that every pop-up of the application looks and opens alike.
#pragma once

#include "BrevixUI/SettingsRail/RailButtonBase.h"
#include "DesignKit/Look/UIFont.h"

#include <QMenu>
#include <QPainter>
#include <QPointer>

class RailPopUpButton : public RailButtonBase {
    Q_OBJECT

public:
    static constexpr double buttonHeight = 28;
    // 28, or the text's line with 3 to spare above and below when larger text needs more.
    static double heightFor(const UIFont& font);
    static constexpr double radius = 7;
    static constexpr double padding = 10;
    static constexpr double chevronWidth = 8; // at the 13-point text; the chevrons grow with it
    static double chevronWidthFor(const UIFont& font);
    // The room between the words and the chevrons: 6 at the 13-point text, grown as the chevrons
    // are, so that larger words never run into them.
    static constexpr double chevronGap = 6;
    static double chevronGapFor(const UIFont& font);
    // Where the chevrons stand in a face `width` wide and `height` high: `padding` in from the
    // trailing edge, centred up and down.
    static QRectF chevronBox(const UIFont& font, double width, double height = buttonHeight);
    static constexpr double textSize = 13;

    RailPopUpButton(const QString& name, DefaultsStore& store, QWidget* parent = nullptr);

    // Takes the menu over; the one before is deleted (later, if it is showing).
    void setMenu(QMenu* menu);
    QMenu* menu() const { return m_menu; }
    void setTitle(const QString& title);
    const QString& title() const { return m_title; }
    // The words as drawn at the button's width.
    QString shownTitle() const;
    UIFont font() const;

    // Opens the menu at the button (what a click does).
    void openMenu();

    // How every themed pop-up draws itself: the words cut with "…" to the room beside the
    // chevrons, on the field surface with its hairline; dimmed when disabled, ringed with focus.
    struct Face
    {
        QString title;
        UIFont font;
        bool hovering = false;
        bool focused = false;
        bool enabled = true;
    };
    static QRectF textBox(const UIFont& font, double width, double height = buttonHeight);
    static void paintFace(QPainter& painter, const QWidget& widget, const Face& face);
    static double idealWidth(const UIFont& font, double titleWidth);
    // Opens `menu` over `anchor`, the checked entry (when there is one) under the anchor's words,
    // at least as wide as the anchor and kept inside the anchor's screen. A hover tip that is
    // showing goes first, so none is drawn over the open menu.
    static void openMenuAt(QMenu& menu, QWidget& anchor);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QMenu> m_menu;
    QString m_title;
};

// A themed pop-up button: the chosen entry's words (elided to the width) beside a small chevron,
// on the field surface with its hairline, 28 high. A click (or Space, Return, Enter) opens the
// menu the owner gave it, with the checked entry under the pointer. The owner replaces the menu
// and the words whenever what it shows changes; the button keeps neither a selection nor a
// value. Its name is spoken; its words are its value.
#pragma once

#include "BrevixUI/SettingsRail/RailButtonBase.h"
#include "DesignKit/Look/UIFont.h"

#include <QMenu>
#include <QPointer>

class RailPopUpButton : public RailButtonBase {
    Q_OBJECT

public:
    static constexpr double buttonHeight = 28;
    static constexpr double radius = 7;
    static constexpr double padding = 10;
    static constexpr double chevronWidth = 8;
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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF textBox() const;

    QPointer<QMenu> m_menu;
    QString m_title;
};

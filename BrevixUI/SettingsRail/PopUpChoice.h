// A pop-up of titled choices with the application's one pop-up look (RailPopUpButton's face):
// the chosen title cut with "…" beside the chevrons, and a click, Space or Return opens a themed
// menu whose entries carry the tick in a column of their own, the chosen one under the pointer.
// It keeps the combo box's model and signals (items, current index, activated, highlighted), so
// owners and tests treat it as one; only the face and the open list are ours. While the menu is
// open, highlighted() names the entry under the pointer or the keyboard, and -1 once the pointer
// is off the entries or the menu closes. A title in the menu is one line, cut at
// MenuEntryText::widest with "…"; an item that cannot be chosen stands in the menu as a heading
// (MenuHeading), as the preset menu's do. Main thread.
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QComboBox>
#include <QPointer>

class DefaultsStore;
class QMenu;

class PopUpChoice : public QComboBox {
    Q_OBJECT

public:
    // `textSize` at 100 %; it follows the text scale.
    explicit PopUpChoice(DefaultsStore& store, QWidget* parent = nullptr, double textSize = 13);

    UIFont faceFont() const;
    // The menu while it is open, else nullptr.
    QMenu* openMenu() const { return m_menu; }
    // The menu the pop-up opens, made afresh from the items and not shown (showPopup opens it;
    // proofs draw it in place). The caller owns it.
    QMenu* makeMenu();

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DefaultsStore& m_store;
    double m_textSize;
    bool m_hovering = false;
    QPointer<QMenu> m_menu;
};

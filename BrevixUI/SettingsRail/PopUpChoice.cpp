/*
 * Keeps QComboBox for the items and the current index, but paints its own face and opens a QMenu
 * in place of the combo's list. showPopup() has makeMenu() build the menu afresh from the items,
 * takes it over as a child that deletes itself on closing, and watches it through eventFilter().
 * The QPointer to the menu serves as the open state: it blocks a second menu, keeps the face lit
 * and clears itself once the menu is gone.
 */
#include "BrevixUI/SettingsRail/PopUpChoice.h"

#include "BrevixUI/Look/MenuHeading.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsRail/MenuEntryText.h"
#include "BrevixUI/SettingsRail/RailPopUpButton.h"
#include "DesignKit/Controls/FocusRepaint.h"
#include "DesignKit/MainThread.h"

#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>

#include <cmath>

PopUpChoice::PopUpChoice(DefaultsStore& store, QWidget* parent, double textSize)
    : QComboBox(parent), m_store(store), m_textSize(textSize)
{
    DesignKit::requireMainThread("PopUpChoice");
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    FocusRepaint::follow(this, this);
    // The widget's own font is the face's, so that measuring by it matches what is drawn.
    const auto followScale = [this] {
        setFont(faceFont().widgetFont());
        updateGeometry();
        update();
    };
    TextScale::follow(this, m_store, followScale);
    followScale();
}

UIFont PopUpChoice::faceFont() const
{
    return TextScale::appFont(m_textSize, Tokens::FontWeight::regular, false, m_store);
}

void PopUpChoice::showPopup()
{
    // A menu still alive is never replaced, and a box without items opens nothing.
    if (m_menu || count() == 0)
        return;
    QMenu* menu = makeMenu();
    // The window flags are passed along because setParent() without them would turn the menu from
    // a pop-up window into a widget embedded in this one.
    menu->setParent(this, menu->windowFlags());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::aboutToHide, this, [this] {
        emit highlighted(-1);
        update();
    });
    menu->installEventFilter(this);
    m_menu = menu;
    RailPopUpButton::openMenuAt(*menu, *this);
}

QMenu* PopUpChoice::makeMenu()
{
    auto* menu = new QMenu;
    menu->setObjectName(objectName() + QStringLiteral(".menu"));
    auto* group = new QActionGroup(menu);
    // Null when the owner set another kind of model; then no item is treated as a heading.
    const auto* items = qobject_cast<const QStandardItemModel*>(model());
    for (int i = 0; i < count(); ++i) {
        // QComboBox marks its separators with this text and also disables them, so this test must
        // come before the one for headings.
        if (itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")) {
            menu->addSeparator();
            continue;
        }
        // An item that cannot be chosen is a heading: drawn flat and quiet, and it takes no tick.
        if (items && items->item(i) && !items->item(i)->isEnabled()) {
            MenuHeading::add(*menu, MenuEntryText::forMenu(itemText(i), *menu));
            continue;
        }
        QAction* entry = menu->addAction(MenuEntryText::forMenu(itemText(i), *menu));
        entry->setCheckable(true);
        entry->setChecked(i == currentIndex());
        entry->setActionGroup(group);
        // The item's index is captured, not the entry's place among the choosable ones: with A, a
        // separator and B, choosing B sets index 2.
        connect(entry, &QAction::hovered, this, [this, i] { emit highlighted(i); });
        connect(entry, &QAction::triggered, this, [this, i] {
            // The index is set before the signals go out, so a slot that reads currentIndex() sees
            // the new choice. Choosing the ticked entry again still emits activated().
            setCurrentIndex(i);
            emit activated(i);
            emit textActivated(itemText(i));
        });
    }
    return menu;
}

void PopUpChoice::hidePopup()
{
    if (m_menu)
        m_menu->close();
}

QSize PopUpChoice::sizeHint() const
{
    const UIFont font = faceFont();
    double widest = 0;
    // Measured over all the items, so the width stays the same whichever is chosen. The
    // minimum-contents policy measures a run of "x" instead, at least one, and ignores the titles.
    if (sizeAdjustPolicy() != QComboBox::AdjustToMinimumContentsLengthWithIcon) {
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, font.advance(itemText(i)));
    } else {
        widest = font.advance(QString(std::max(1, minimumContentsLength()), u'x'));
    }
    return {int(RailPopUpButton::idealWidth(font, widest)), int(RailPopUpButton::heightFor(font))};
}

QSize PopUpChoice::minimumSizeHint() const
{
    // Room for the padding on both sides, the chevrons and 24 px of title, whatever the items are;
    // longer titles are cut.
    return {int(std::ceil(2 * RailPopUpButton::padding + RailPopUpButton::chevronWidthFor(faceFont()) + 24)),
            int(RailPopUpButton::heightFor(faceFont()))};
}

void PopUpChoice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    RailPopUpButton::paintFace(painter, *this,
                               {currentIndex() >= 0 ? currentText() : QString(), faceFont(), m_hovering || m_menu,
                                hasFocus(), isEnabled()});
}

bool PopUpChoice::eventFilter(QObject* watched, QEvent* event)
{
    // Moving onto a separator, a heading or the border may not make the menu report a new entry,
    // so the highlight is withdrawn here. The events still go on to the base class, and the menu
    // handles them as usual.
    if (watched == m_menu) {
        if (event->type() == QEvent::Leave)
            emit highlighted(-1);
        else if (event->type() == QEvent::MouseMove
                 && !m_menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            emit highlighted(-1);
    }
    return QComboBox::eventFilter(watched, event);
}

bool PopUpChoice::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        // One flag serves both events; they then pass on to QComboBox, which tracks hover too.
        m_hovering = event->type() == QEvent::HoverEnter;
        update();
        break;
    default:
        break;
    }
    return QComboBox::event(event);
}

#include "BrevixUI/App/ActivityHost.h"

#include "BrevixUI/Look/ReadingOrder.h"
#include "BrevixUI/Look/WindowPlacement.h"

#include "BrevixUI/App/OpenMainWindowButton.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The panel's frame: opaque, a 1-pixel edge in "border"; as a popup, Escape closes it.
class PanelFrame : public QWidget
{
public:
    PanelFrame(bool popup) : QWidget(nullptr, popup ? Qt::Popup : Qt::Window) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const ThemedColor colors = DesignEnvironment::values(this).colors();
        painter.fillRect(rect(), colors(QStringLiteral("panel")));
        painter.setPen(QPen(colors(QStringLiteral("border")), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && windowType() == Qt::Popup) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

}

ActivityHost::ActivityHost(bool withTray, std::function<void()> openMainWindow, std::function<void()> quit,
                           ContentMaker content, QObject* parent)
    : QObject(parent), m_openMainWindow(std::move(openMainWindow)), m_quit(std::move(quit)),
      m_makeContent(std::move(content))
{
    if (!withTray)
        return;
    m_tray = std::make_unique<QSystemTrayIcon>();
    QIcon icon;
    for (int pixels : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(symbol(pixels, QColor(0xEB, 0xEB, 0xEB))));
    m_tray->setIcon(icon);
    m_tray->setToolTip(trayTitle);
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            show();
    });
    // For trays that only show an icon's menu; with a tray and no window, Quit is here.
    m_menu = std::make_unique<QMenu>();
    m_menu->setObjectName(QStringLiteral("activityTrayMenu"));
    connect(m_menu->addAction(showItem), &QAction::triggered, this, [this] { show(); });
    connect(m_menu->addAction(quitItem), &QAction::triggered, this, [this] {
        if (m_quit)
            m_quit();
    });
    m_tray->setContextMenu(m_menu.get());
    // A tray that embeds the icon opens the menu at a right-click, and the next right-click on
    // the icon, with the menu still open, only closes it (the click goes to the menu, which
    // passes it on to nothing): every other right-click would show no menu. It opens again there.
    connect(m_menu.get(), &QMenu::aboutToHide, this, [this] {
        const QRect icon = m_tray->geometry();
        const QPoint at = QCursor::pos();
        if (!(QGuiApplication::mouseButtons() & Qt::RightButton) || !icon.contains(at))
            return;
        QTimer::singleShot(0, m_menu.get(), [menu = m_menu.get(), at] {
            if (!menu->isVisible())
                menu->popup(at);
        });
    });
    m_tray->show();
}

ActivityHost::~ActivityHost()
{
    delete m_panel;
}

QWidget* ActivityHost::makePanel()
{
    // A popup closes itself when the user clicks elsewhere; a window stays until closed.
    auto* panel = new PanelFrame(m_tray != nullptr);
    panel->installEventFilter(this);
    panel->setObjectName(objectID);
    panel->setWindowTitle(windowTitle);
    auto* layout = new QVBoxLayout(panel);
    // The window takes the content's size, whose height follows what it shows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const Content content = m_makeContent ? m_makeContent() : Content{};
    if (content.widget) {
        layout->setContentsMargins(1, 1, 1, 1);
        m_content = content.widget;
        m_holdContent = content.holdTo;
        content.widget->installEventFilter(this);
        layout->addWidget(content.widget);
        return panel;
    }
    layout->setContentsMargins(16, 16, 16, 16);
    auto* note = new QLabel(QStringLiteral("Watch folders and the clipboard report here."), panel);
    note->setWordWrap(true);
    note->setFixedWidth(288);
    layout->addWidget(note);
    layout->addWidget(new OpenMainWindowButton(QStringLiteral("Open Tessary"), m_openMainWindow, panel));
    return panel;
}

void ActivityHost::dismiss()
{
    if (m_panel && m_tray)
        m_panel->close();
}

void ActivityHost::show()
{
    if (!m_panel)
        m_panel = makePanel();
    if (m_tray) {
        // Beside the icon when the tray tells where it is, else at the pointer; kept on screen.
        const QRect icon = m_tray->geometry();
        m_anchor = icon.isValid() ? icon : QRect(QCursor::pos(), QSize(1, 1));
    }
    holdContent();
    m_panel->adjustSize();
    // Not on the first of the panel's buttons, a Space away from acting.
    ReadingOrder::giveKeysToWindow(m_panel);
    if (m_tray) {
        placeBesideAnchor();
        m_panel->show();
        m_panel->raise();
        m_panel->activateWindow();
        return;
    }
    // The Activity window: centred where the user looks when first shown, then where it was left.
    const bool first = !m_panel->property("tessaryShownOnce").toBool();
    m_panel->setProperty("tessaryShownOnce", true);
    WindowPlacement::showInFront(*m_panel, first);
}

QRect ActivityHost::workArea() const
{
    const QScreen* screen = m_tray && m_anchor.isValid() ? QGuiApplication::screenAt(m_anchor.center())
                                                        : m_panel ? m_panel->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void ActivityHost::holdContent()
{
    const QRect area = workArea();
    if (!m_content || !m_holdContent || area.isEmpty())
        return;
    // The popup beside its icon; the window with its frame in the work area.
    int room = area.height();
    if (m_tray) {
        room = roomBesideIcon(m_anchor, area);
    } else {
        const QMargins frame = WindowPlacement::likelyFrame(*m_panel);
        room -= frame.top() + frame.bottom();
    }
    const QMargins edge = m_panel->layout()->contentsMargins();
    m_holdContent(std::max(1, room - edge.top() - edge.bottom()));
}

int ActivityHost::roomBesideIcon(const QRect& icon, const QRect& area)
{
    const int below = area.bottom() - icon.bottom();
    const int above = icon.top() - area.top();
    return std::clamp(std::max(below, above), 0, area.height());
}

void ActivityHost::resizeBesideAnchor()
{
    // Left to its layout, the popup would take its new size where it stands and be moved after:
    // two requests to the window system, between which a popup above a tray at the foot of the
    // screen reaches down past the icon. The new size and its place go in one request instead;
    // the layout then finds the size it wants already there.
    QLayout* layout = m_panel->layout();
    layout->invalidate();
    const QSize size = layout->totalSizeHint();
    const QSize now = m_panel->size();
    if (size == now)
        return;
    m_panel->setMinimumSize(size.boundedTo(now));
    m_panel->setMaximumSize(size.expandedTo(now));
    m_panel->setGeometry(QRect(besideIcon(m_anchor, size, workArea()), size));
    m_panel->setFixedSize(size);
}

void ActivityHost::placeBesideAnchor()
{
    m_panel->move(besideIcon(m_anchor, m_panel->size(), workArea()));
}

bool ActivityHost::eventFilter(QObject* watched, QEvent* event)
{
    // The content changed its size (its plan, the text): the open popup takes it beside its icon.
    if (event->type() == QEvent::Resize && m_content && watched == m_content.data() && m_tray && m_panel
        && m_panel->isVisible())
        resizeBesideAnchor();
    // The panel's frame takes the content's new height (its layout has the fixed size); the
    // place follows at once, before anything is drawn there.
    if (watched == m_panel && event->type() == QEvent::Resize && !m_panel->isHidden()) {
        if (m_tray)
            placeBesideAnchor();
        else
            WindowPlacement::keepInside(*m_panel);
    }
    return QObject::eventFilter(watched, event);
}

QPoint ActivityHost::besideIcon(const QRect& icon, const QSize& panel, const QRect& area)
{
    QPoint at(icon.left(), icon.bottom() + 1);
    if (area.isEmpty())
        return at;
    // Above the icon when it does not fit under it (a tray at the foot of the screen).
    if (at.y() + panel.height() > area.bottom() + 1 && icon.top() - panel.height() >= area.top())
        at.setY(icon.top() - panel.height());
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - panel.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - panel.height())));
    return at;
}

QImage ActivityHost::symbol(int pixels, const QColor& ink)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 24-unit grid with round strokes, like the other symbols.
    painter.scale(pixels / 24.0, pixels / 24.0);
    QPen pen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawEllipse(QRectF(3, 3, 18, 18));
    painter.drawLine(QPointF(12, 7.5), QPointF(12, 16));
    QPainterPath head;
    head.moveTo(8.5, 12.5);
    head.lineTo(12, 16);
    head.lineTo(15.5, 12.5);
    painter.drawPath(head);
    return image;
}

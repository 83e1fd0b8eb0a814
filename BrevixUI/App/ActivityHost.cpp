#include "BrevixUI/App/ActivityHost.h"

#include "BrevixUI/App/OpenMainWindowButton.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

#include <algorithm>

ActivityHost::ActivityHost(bool withTray, std::function<void()> openMainWindow, std::function<void()> quit,
                           QObject* parent)
    : QObject(parent), m_openMainWindow(std::move(openMainWindow)), m_quit(std::move(quit))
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
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
            show();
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
    auto* panel = new QWidget(nullptr, m_tray ? Qt::Popup : Qt::Window);
    panel->setObjectName(objectID);
    panel->setWindowTitle(windowTitle);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* note = new QLabel(QStringLiteral("Watch folders and the clipboard will report here."), panel);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(new OpenMainWindowButton(QStringLiteral("Open Tessary"), m_openMainWindow, panel));
    auto* quit = new QPushButton(QStringLiteral("Quit Tessary"), panel);
    connect(quit, &QPushButton::clicked, this, [this] {
        if (m_quit)
            m_quit();
    });
    layout->addWidget(quit);
    panel->resize(320, 160);
    return panel;
}

void ActivityHost::show()
{
    if (!m_panel)
        m_panel = makePanel();
    if (m_tray) {
        // Beside the icon when the tray tells where it is, else at the pointer; kept on screen.
        const QRect icon = m_tray->geometry();
        QPoint at = icon.isValid() ? icon.bottomLeft() : QCursor::pos();
        if (const QScreen* screen = QGuiApplication::screenAt(at)) {
            const QRect area = screen->availableGeometry();
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - m_panel->width())));
            at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - m_panel->height())));
        }
        m_panel->move(at);
    }
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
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

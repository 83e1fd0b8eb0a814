#include "BrevixUI/Pointer/TipWindow.h"

#include "BrevixUI/Pointer/PointerArbiter.h"
#include "BrevixUI/Pointer/TipBubble.h"
#include "BrevixUI/Pointer/TipPlacement.h"
#include "BrevixUI/Pointer/WindowTranslucency.h"
#include "DesignKit/MainThread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {

double monotonicSeconds()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.nsecsElapsed() / 1e9;
}

}

namespace {

// A child of the application object: it goes with it, taking the panel along.
QPointer<TipWindow>& instance()
{
    static QPointer<TipWindow> window;
    return window;
}

}

TipWindow& TipWindow::shared()
{
    DesignKit::requireMainThread("TipWindow");
    if (!instance())
        instance() = new TipWindow;
    return *instance();
}

TipWindow* TipWindow::ifMade()
{
    return instance().data();
}

TipWindow::TipWindow()
    : QObject(QCoreApplication::instance()), m_clock(monotonicSeconds)
{
    m_restoreAgain.setSingleShot(true);
    m_restoreAgain.setInterval(restoreAgainMs);
    connect(&m_restoreAgain, &QTimer::timeout, this, [] { restorePointer(); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && m_showingText)
            hide();
    });
}

TipWindow::~TipWindow()
{
    watchInput(false);
    delete m_panel;
}

void TipWindow::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(monotonicSeconds);
}

void TipWindow::reset()
{
    hide();
    m_restoreAgain.stop();
    m_translucent.reset();
    m_closedAt = std::numeric_limits<double>::lowest();
    m_clock = monotonicSeconds;
}

double TipWindow::delayForNextShow() const
{
    if (m_showingText || now() - m_closedAt < quickWindow)
        return 0;
    return delay;
}

void TipWindow::makePanel()
{
    m_panel = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                                       | Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint);
    m_panel->setObjectName(QStringLiteral("tipWindow"));
    m_panel->setAttribute(Qt::WA_TranslucentBackground);
    m_panel->setAttribute(Qt::WA_ShowWithoutActivating);
    m_panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_panel->setFocusPolicy(Qt::NoFocus);
    m_bubble = new TipBubbleView(m_panel);
}

void TipWindow::show(const QString& text, const std::optional<QString>& shortcut, QScreen* screen, const QRect& anchor,
                     double textScalePercent)
{
    DesignKit::requireMainThread("TipWindow::show");
    // An open menu or pop-up list is never covered by a tip.
    if (!screen || QApplication::activePopupWidget())
        return;
    if (!m_panel)
        makePanel();
    m_showingText = text;

    TipBubbleLayout layout = TipBubbleLayout::make(text, shortcut, textScalePercent);
    const QSizeF size = layout.size();
    const TipPlacement placement = TipPlacement::place(size, QRectF(anchor), QRectF(screen->availableGeometry()));
    m_bubble->setBubble(std::move(layout), placement.pointing, placement.beakX);
    m_bubble->move(0, 0);

    const int margin = m_bubble->margin();
    m_panel->setGeometry(int(std::floor(placement.topLeft.x())) - margin, int(std::floor(placement.topLeft.y())) - margin,
                         m_bubble->width(), m_bubble->height());
    // Without blending, whatever the window leaves clear would show black: cut it to the bubble.
    if (m_translucent.value_or(WindowTranslucency::available()))
        m_panel->clearMask();
    else
        m_panel->setMask(QRegion(m_bubble->shape().path(m_bubble->bubbleRect()).toFillPolygon().toPolygon()));
    m_panel->show(); // a tip window stays above the others by its kind

    if (!m_watching)
        watchInput(true);

    restorePointer();
    // Once more when the window has surely appeared, so the pointer claimed under the mouse
    // comes back even where the window system reset it on mapping the window.
    m_restoreAgain.start();
}

void TipWindow::hide(const std::optional<QString>& text)
{
    DesignKit::requireMainThread("TipWindow::hide");
    if (text && m_showingText != text)
        return;
    m_showingText.reset();
    m_closedAt = now();
    if (m_panel)
        m_panel->hide();
    watchInput(false);
    restorePointer();
}

void TipWindow::watchInput(bool on)
{
    if (on == m_watching || !qApp)
        return;
    m_watching = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TipWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        hide();
        break;
    case QEvent::Show:
        // A menu opened by the keyboard or by code: the tip goes before it is drawn over the menu.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->windowType() == Qt::Popup)
            hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TipWindow::restorePointer()
{
    PointerArbiter& arbiter = PointerArbiter::shared();
    if (!arbiter.topCursor())
        return;
    arbiter.clearShown();
    arbiter.refresh();
}

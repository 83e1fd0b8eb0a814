/*
 * Shows one picture at a time from a list of URLs and decodes each on the global thread pool.
 * reload and step set the index and go through showCurrent, which clears the old picture, takes a
 * new ticket and starts a decode. The result is queued back to the main thread, where settle
 * accepts it only while its ticket is the latest. Painting reads the state these leave behind: a
 * picture, a decode under way, or neither, which draws the placeholder.
 */
#include "BrevixUI/QuickLook/QuickLookPreviewWindow.h"

#include "BrevixUI/Look/WindowPlacement.h"

#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Thumbnails/ThumbnailDecoder.h"
#include "DesignKit/Look/Opacity.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>
#include <QToolButton>

namespace {

constexpr int buttonSide = 28;
constexpr int buttonGap = 8;
constexpr int margin = 16;
constexpr double placeholderSide = 64;
constexpr double nameSize = 13;
// Without a screen to measure (never on a desktop), a picture is decoded at this long edge.
constexpr int fallbackLongEdge = 2048;

const QColor backdrop(28, 28, 30);

}

QuickLookPreviewWindow::QuickLookPreviewWindow(std::shared_ptr<const ThumbnailDecoder> decoder, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_decoder(std::move(decoder))
    , m_previous(new QToolButton(this))
    , m_next(new QToolButton(this))
{
    setObjectName(QStringLiteral("quickLook"));
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    resize(800, 600);
    m_previous->setArrowType(Qt::LeftArrow);
    m_next->setArrowType(Qt::RightArrow);
    m_previous->setObjectName(QStringLiteral("quickLookPrevious"));
    m_next->setObjectName(QStringLiteral("quickLookNext"));
    m_previous->setAccessibleName(QStringLiteral("Previous"));
    m_next->setAccessibleName(QStringLiteral("Next"));
    // Light arrows on the dark backdrop, dimmed at either end of the list.
    QPalette inks = palette();
    inks.setColor(QPalette::Button, backdrop);
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text}) {
        inks.setColor(role, Opacity::white(0.85));
        inks.setColor(QPalette::Disabled, role, Opacity::white(0.25));
    }
    for (QToolButton* button : {m_previous, m_next}) {
        button->setPalette(inks);
        button->setFocusPolicy(Qt::NoFocus); // the window keeps the arrow keys
        button->setAutoRaise(true);
        button->setFixedSize(buttonSide, buttonSide);
    }
    connect(m_previous, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { step(1); });
}

std::shared_ptr<QuickLookPanel> QuickLookPreviewWindow::makePanel(std::shared_ptr<const ThumbnailDecoder> decoder)
{
    // Calls of the panel's function share this one QPointer. It turns null when the window is
    // deleted, so the next call makes a new window instead of returning a dangling one.
    auto window = std::make_shared<QPointer<QuickLookPreviewWindow>>();
    return std::make_shared<QuickLookPanel>([window, decoder]() -> QuickLookWindow* {
        // Widgets need a QApplication; a plain QCoreApplication, or none, gets no window.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return nullptr;
        if (!*window) {
            *window = new QuickLookPreviewWindow(decoder);
            // No parent owns the window, so its deletion is tied to the application quitting.
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, window->data(), &QObject::deleteLater);
        }
        return window->data();
    });
}

void QuickLookPreviewWindow::reload(const QList<QUrl>& urls)
{
    MainThread::require("QuickLookPreviewWindow::reload");
    m_urls = urls;
    m_index = 0;
    showCurrent();
    // Over the main window the first time, where it was left afterwards.
    const bool first = !m_placed;
    m_placed = true;
    WindowPlacement::showInFront(*this, first);
}

void QuickLookPreviewWindow::step(int by)
{
    // An empty list gives an upper bound of 0 rather than -1, which keeps the range valid for
    // clamp. At index 2 of three pictures a step of 1 stays at 2, and the return below then avoids
    // decoding the same picture again.
    const int to = std::clamp(m_index + by, 0, std::max(0, int(m_urls.size()) - 1));
    if (to == m_index)
        return;
    m_index = to;
    showCurrent();
}

int QuickLookPreviewWindow::decodeLongEdge() const
{
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return fallbackLongEdge;
    // The screen's size is in logical pixels: 1920 x 1080 at a ratio of 1.5 becomes 2880 x 1620,
    // so the long edge is 2880.
    const QSize pixels = shownOn->size() * shownOn->devicePixelRatio();
    return std::max(1, std::max(pixels.width(), pixels.height()));
}

QString QuickLookPreviewWindow::titleFor(const QString& fileName, int index, int count)
{
    if (count <= 1)
        return fileName;
    return QStringLiteral("%1 \u2013 %2 of %3").arg(fileName).arg(index + 1).arg(count);
}

QString QuickLookPreviewWindow::currentName() const
{
    // An empty list still has index 0, which is out of range here and gives an empty name.
    if (m_index < 0 || m_index >= m_urls.size())
        return {};
    return m_urls.at(m_index).fileName();
}

void QuickLookPreviewWindow::showCurrent()
{
    const bool several = m_urls.size() > 1;
    m_previous->setVisible(several);
    m_next->setVisible(several);
    m_previous->setEnabled(m_index > 0);
    m_next->setEnabled(m_index + 1 < m_urls.size());
    setWindowTitle(titleFor(currentName(), m_index, int(m_urls.size())));

    // Cleared before the decode starts, so the previous picture is never painted under the new
    // title.
    m_picture = QImage();
    // The ticket rises even when nothing is decoded below, so a decode still running for the
    // previous picture no longer matches in settle.
    const quint64 ticket = ++m_ticket;
    const QUrl url = m_index < m_urls.size() ? m_urls.at(m_index) : QUrl();
    // An empty list ends here too, since an empty QUrl is not a local file. With no decode to wait
    // for, the placeholder is due at once and the signal goes out before this method returns.
    if (!url.isLocalFile() || !m_decoder) {
        m_decoding = false;
        update();
        emit pictureSettled();
        return;
    }
    m_decoding = true;
    update();

    ThumbnailRequest request;
    request.path = url.toLocalFile();
    request.maxPixel = decodeLongEdge();
    // The result comes back through the application object, which outlives the window; the
    // window is looked up again there, so a closed or deleted window drops it.
    QPointer<QuickLookPreviewWindow> self(this);
    // The task holds its own copy of the request and a share of the decoder, so it can finish
    // after the window is gone. An exception must not leave a pool thread, hence the catch of
    // everything.
    QThreadPool::globalInstance()->start([self, ticket, request, decoder = m_decoder] {
        QImage picture;
        try {
            picture = decoder->decode(request, {});
        } catch (...) {
            picture = QImage(); // an unreadable file shows the placeholder
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ticket, picture] {
                if (self)
                    self->settle(ticket, picture);
            },
            Qt::QueuedConnection);
    });
}

void QuickLookPreviewWindow::settle(quint64 ticket, const QImage& picture)
{
    // Stepping from the first picture to the second and back takes tickets 1, 2 and 3. Only the
    // decode with 3 is shown, even though 1 was for the same file.
    if (ticket != m_ticket)
        return; // the window moved on while this one decoded
    m_decoding = false;
    m_picture = picture;
    update();
    emit pictureSettled();
}

void QuickLookPreviewWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        step(-1);
        return;
    case Qt::Key_Right:
        step(1);
        return;
    case Qt::Key_Space:
    case Qt::Key_Escape:
        // Only a fresh press hides the window: a key held down since before it opened sends
        // repeats that would close it at once. The repeats are swallowed.
        if (!event->isAutoRepeat())
            hide();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void QuickLookPreviewWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void QuickLookPreviewWindow::placeButtons()
{
    // The pair is centred on the middle of its gap: in a window 800 wide, x is 400 - 28 - 4 = 368
    // and the second button starts at 404.
    const int y = height() - margin - buttonSide;
    const int x = width() / 2 - buttonSide - buttonGap / 2;
    m_previous->move(x, y);
    m_next->move(x + buttonSide + buttonGap, y);
}

void QuickLookPreviewWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backdrop);
    const bool several = m_urls.size() > 1;
    // With buttons the bottom gives up 2 x 16 + 28 = 60, a margin above and below them, so the
    // picture never runs under them.
    const QRectF area = QRectF(rect()).adjusted(margin, margin, -margin,
                                                -(several ? 2 * margin + buttonSide : margin));
    if (!m_picture.isNull()) {
        // Fitted to the window, never enlarged past one picture pixel per device pixel.
        const double ratio = devicePixelRatioF();
        // At a ratio of 2 a picture of 1000 x 600 pixels takes 500 x 300 logical units. Only a
        // size beyond the area is scaled, so scaling can only shrink it.
        QSizeF size = QSizeF(m_picture.size()) / ratio;
        if (size.width() > area.width() || size.height() > area.height())
            size.scale(area.size(), Qt::KeepAspectRatio);
        const QRectF target(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_picture);
        return;
    }
    if (m_decoding)
        return; // the backdrop until the picture lands
    const QImage symbol = SymbolImage::make(QStringLiteral("photo"), placeholderSide, Tokens::FontWeight::regular,
                                            Opacity::white(0.549), devicePixelRatioF());
    // The symbol stands with its lower edge on the centre line and the name starts 12 below it.
    const QPointF centre = area.center();
    if (!symbol.isNull())
        painter.drawImage(QRectF(centre.x() - placeholderSide / 2, centre.y() - placeholderSide, placeholderSide,
                                 placeholderSide),
                          symbol);
    painter.setPen(Opacity::white(0.8));
    // The font is set before the name is elided, because the painter's metrics follow its current
    // font. Eliding in the middle keeps the file's extension in view.
    painter.setFont(UIFont(nameSize).widgetFont());
    painter.drawText(QRectF(area.left(), centre.y() + 12, area.width(), 2 * nameSize),
                     Qt::AlignHCenter | Qt::AlignTop,
                     painter.fontMetrics().elidedText(currentName(), Qt::ElideMiddle, int(area.width())));
}

#include "BrevixUI/Snapshot/ProofRenderer.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/ThemePalette.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"
#include "Platform/Files/SafeFileOps.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QImageReader>
#include <QImageWriter>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QTextStream>
#include <QWidget>

#include <cmath>
#include <utility>
#include <cstdio>

namespace {

// The largest side a proof may have in pixels: far beyond any scene, well inside QImage's limits.
constexpr double maximumPixelSide = 32768;

std::optional<int> pixelSide(double points)
{
    const double pixels = std::trunc(points * 2);
    if (!std::isfinite(pixels) || pixels < 1 || pixels > maximumPixelSide)
        return std::nullopt;
    return static_cast<int>(pixels);
}

std::optional<QByteArray> encodePNG(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image) || data.isEmpty())
        return std::nullopt;
    return data;
}

// The scheme on the widget itself: design tokens resolve against it, and stock widgets inside
// take the theme's palette for it, whatever the desktop's appearance is.
void setScheme(QWidget& view, bool dark)
{
    const ColorScheme scheme = dark ? ColorScheme::dark : ColorScheme::light;
    DesignEnvironment::setColorScheme(&view, scheme);
    view.setPalette(ThemePalette::make(DesignEnvironment::values(&view).designKitTheme, scheme));
}

void layOut(QWidget& view)
{
    view.ensurePolished();
    if (QLayout* layout = view.layout())
        layout->activate();
}

bool isWithin(const QObject* object, const QObject* view)
{
    for (; object; object = object->parent())
        if (object == view)
            return true;
    return false;
}

// Counts the deferred work the event loop hands to the view's objects: queued calls, layout and
// polish requests, zero-time timers. Timers that wait are time-driven and not counted.
class DeferredWorkWatch : public QObject {
public:
    explicit DeferredWorkWatch(const QWidget& view) : m_view(&view)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~DeferredWorkWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    int take() { return std::exchange(m_work, 0); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MetaCall:
        case QEvent::LayoutRequest:
        case QEvent::Polish:
        case QEvent::PolishRequest:
            break;
        case QEvent::Timer: {
            const auto* timer = qobject_cast<const QTimer*>(object);
            if (!timer || timer->interval() != 0)
                return false;
            break;
        }
        default:
            return false;
        }
        if (m_view && isWithin(object, m_view))
            ++m_work;
        return false;
    }

private:
    QPointer<const QWidget> m_view;
    int m_work = 0;
};

// Work the view holds that the next turn would do.
bool holdsPendingWork(QWidget& view)
{
    for (const PlanRefresh* refresh : view.findChildren<PlanRefresh*>())
        if (refresh->isPending())
            return true;
    for (const QTimer* timer : view.findChildren<QTimer*>())
        if (timer->isActive() && timer->interval() == 0)
            return true;
    return false;
}

// One turn's direct work: plan refreshes flushed and layouts activated, children before parents
// so each parent lays out what its children now ask for. True when anything was done.
bool flushDirectWork(QWidget& view)
{
    bool worked = false;
    for (PlanRefresh* refresh : view.findChildren<PlanRefresh*>()) {
        if (refresh->isPending()) {
            refresh->flush();
            worked = true;
        }
    }
    QList<QWidget*> widgets = view.findChildren<QWidget*>();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (QLayout* layout = (*it)->layout())
            worked = layout->activate() || worked;
    if (QLayout* layout = view.layout())
        worked = layout->activate() || worked;
    return worked;
}

bool sameImage(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// Opacity effects at full opacity, switched off while the view is drawn into a picture. Drawing a
// child through such an effect takes Qt's shortcut for full opacity, which clips the child away
// when it does not sit at its parent's origin (the summary block over the pictures): the picture
// would lack it although the window on screen shows it. At full opacity the effect changes no pixel.
class FullOpacityEffectsOff {
public:
    explicit FullOpacityEffectsOff(QWidget& view)
    {
        for (QGraphicsOpacityEffect* effect : view.findChildren<QGraphicsOpacityEffect*>()) {
            if (effect->isEnabled() && effect->opacity() >= 1 && !effect->opacityMask().style()) {
                effect->setEnabled(false);
                m_effects.append(effect);
            }
        }
    }
    ~FullOpacityEffectsOff()
    {
        for (const QPointer<QGraphicsOpacityEffect>& effect : m_effects)
            if (effect)
                effect->setEnabled(true);
    }

private:
    QList<QPointer<QGraphicsOpacityEffect>> m_effects;
};

QImage drawn(QWidget& view, const QSize& pixels, QWidget::RenderFlags flags)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    const FullOpacityEffectsOff effectsOff(view);
    view.render(&image, QPoint(), QRegion(), flags);
    return image;
}

// A view made of its children: shown children cover at least half of it. Such a view drawing
// nothing but its own background was drawn before it filled; a view that paints its content
// itself (with small helpers for children) is judged by its own drawing.
bool isComposite(const QWidget& view)
{
    QRegion covered;
    for (const QWidget* child : view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden() && !child->isWindow())
            covered += child->geometry() & view.rect();
    qint64 area = 0;
    for (const QRect& rect : covered)
        area += qint64(rect.width()) * rect.height();
    return area > 0 && 2 * area >= qint64(view.width()) * view.height();
}

// The view sized, laid out and settled, or why it could not be.
struct Prepared
{
    std::optional<QSize> pixels;
    QString failure;
};

Prepared prepare(QWidget& view, bool dark, double width, double height)
{
    const std::optional<int> pixelWidth = pixelSide(width);
    const std::optional<int> pixelHeight = pixelSide(height);
    if (!pixelWidth || !pixelHeight)
        return {std::nullopt, QStringLiteral("the size %1 x %2 points cannot be drawn").arg(width).arg(height)};
    setScheme(view, dark);
    // Widgets have whole-point sizes: the widget covers the picture, whose last half point of a
    // fractional side is cut off as the pixel size says.
    view.resize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    layOut(view);
    if (!Snapshotter::settle(view))
        return {std::nullopt, QStringLiteral("the view did not settle in %1 turns").arg(Snapshotter::settleTurns)};
    return {QSize(*pixelWidth, *pixelHeight), QString()};
}

// The fitting size of a settled view, each side at least 1 point: its size hint, or the size it
// is held to (a window of fixed size, as a progress window or a shown alert makes itself, may be
// larger than its hint, and would be drawn cut off).
QSizeF fittingSize(QWidget& view)
{
    layOut(view);
    Snapshotter::settle(view);
    const QSize hint = view.sizeHint().expandedTo(view.minimumSize()).boundedTo(view.maximumSize());
    return QSizeF(std::max(1, hint.width()), std::max(1, hint.height()));
}

bool isOnePathComponent(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString proofPath(const QString& folder, const QString& name)
{
    const QString file = name + QLatin1String(".png");
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + file;
    return folder + QLatin1Char('/') + file;
}

// Through our own atomic replace, not QSaveFile: on a full disk QSaveFile takes a short write for
// success and commits a truncated file under the final name.
bool saveInOneStep(const QByteArray& data, const QString& path, QString* reason)
{
    const std::optional<PlatformError> error = SafeFileOps::replaceFileAtomically(path, data, 0644);
    if (error && reason)
        *reason = error->text;
    return !error;
}

}

namespace Snapshotter {

bool settle(QWidget& view, int turns)
{
    QPointer<QWidget> guard(&view);
    DeferredWorkWatch watch(view);
    for (int turn = 0; turn < turns; ++turn) {
        const bool direct = flushDirectWork(view);
        watch.take();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!guard)
            return false;
        const bool delivered = watch.take() > 0;
        if (!direct && !delivered && !holdsPendingWork(view))
            return true;
    }
    return false;
}

std::optional<QString> blankness(const QImage& picture, const QImage& backgroundOnly)
{
    if (picture.isNull())
        return QStringLiteral("there is no picture");
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = pixels.pixel(0, 0);
    bool flat = true;
    for (int y = 0; y < pixels.height() && flat; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (line[x] != first) {
                flat = false;
                break;
            }
        }
    }
    if (flat)
        return QStringLiteral("the picture is one flat colour (%1)")
            .arg(QColor::fromRgba(first).name(QColor::HexArgb));
    if (!backgroundOnly.isNull() && sameImage(pixels, backgroundOnly))
        return QStringLiteral("the picture is only the view's background: nothing inside it drew");
    return std::nullopt;
}

std::optional<QByteArray> render(QWidget& view, bool dark, double width, double height)
{
    const Prepared prepared = prepare(view, dark, width, height);
    if (!prepared.pixels)
        return std::nullopt;
    const QImage image = drawn(view, *prepared.pixels, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    if (image.isNull())
        return std::nullopt;
    return encodePNG(image);
}

std::optional<QByteArray> renderFitting(QWidget& view, bool dark)
{
    const QSizeF size = fittingSize(view);
    return render(view, dark, size.width(), size.height());
}

Proof renderProof(QWidget& view, bool dark, std::optional<QSizeF> size, bool mayBeFlat)
{
    if (!size)
        size = fittingSize(view);
    const Prepared prepared = prepare(view, dark, size->width(), size->height());
    if (!prepared.pixels)
        return {std::nullopt, prepared.failure};
    const QImage image = drawn(view, *prepared.pixels, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    if (image.isNull())
        return {std::nullopt, QStringLiteral("the picture could not be made")};
    if (!mayBeFlat) {
        // The view's own drawing without its children: a composite view whose children drew
        // nothing (a window rendered before it filled) is no proof.
        const QImage background =
            isComposite(view) ? drawn(view, *prepared.pixels, QWidget::DrawWindowBackground) : QImage();
        if (const std::optional<QString> blank = blankness(image, background))
            return {std::nullopt, *blank};
    }
    std::optional<QByteArray> png = encodePNG(image);
    if (!png)
        return {std::nullopt, QStringLiteral("the picture does not encode as PNG")};
    return {std::move(png), QString()};
}

bool write(const std::optional<QByteArray>& png, const QString& folder, const QString& name, QTextStream& out,
           QTextStream& err)
{
    return write(Proof{png, QStringLiteral("there is no picture")}, folder, name, out, err);
}

bool write(const Proof& proof, const QString& folder, const QString& name, QTextStream& out, QTextStream& err)
{
    return writeProof(proof, folder, name, out, err) == WriteOutcome::written;
}

WriteOutcome writeProof(const Proof& proof, const QString& folder, const QString& name, QTextStream& out,
                        QTextStream& err, bool namesPixelSize)
{
    const std::optional<QByteArray>& png = proof.png;
    if (!png) {
        err << "render failed: " << name << ": " << proof.failure << '\n';
        err.flush();
        return WriteOutcome::sceneFailed;
    }
    const QString path = proofPath(folder, name);
    if (!isOnePathComponent(name)) {
        err << "write failed: " << path << ": the scene name is not a file name\n";
        err.flush();
        return WriteOutcome::sceneFailed;
    }
    QString reason;
    if (saveInOneStep(*png, path, &reason)) {
        out << "wrote " << path;
        if (namesPixelSize) {
            // The PNG's own header: the size as written, without decoding the picture again.
            QBuffer buffer;
            buffer.setData(*png);
            const QSize size = QImageReader(&buffer, "png").size();
            out << " (" << size.width() << 'x' << size.height() << ')';
        }
        out << '\n';
        out.flush();
        return WriteOutcome::written;
    }
    err << "write failed: " << path << ": " << reason << '\n';
    err.flush();
    return WriteOutcome::folderFailed;
}

bool write(const std::optional<QByteArray>& png, const QString& folder, const QString& name)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return write(png, folder, name, out, err);
}

bool writePNG(const QImage& picture, const QString& path)
{
    if (picture.isNull())
        return false;
    const std::optional<QByteArray> data = encodePNG(picture);
    return data && saveInOneStep(*data, path, nullptr);
}

QImage slice(const QImage& picture)
{
    const int width = picture.width();
    QImage strip = picture.copy(width / 3, 0, width / 4, picture.height());
    strip.setDevicePixelRatio(1);
    return strip;
}

}

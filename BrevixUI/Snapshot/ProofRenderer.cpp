#include "BrevixUI/Snapshot/ProofRenderer.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/ThemePalette.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QLayout>
#include <QSaveFile>
#include <QTextStream>
#include <QWidget>

#include <cmath>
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

bool saveInOneStep(const QByteArray& data, const QString& path, QString* reason)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    file.cancelWriting();
    return false;
}

}

namespace Snapshotter {

std::optional<QByteArray> render(QWidget& view, bool dark, double width, double height)
{
    const std::optional<int> pixelWidth = pixelSide(width);
    const std::optional<int> pixelHeight = pixelSide(height);
    if (!pixelWidth || !pixelHeight)
        return std::nullopt;
    setScheme(view, dark);
    // Widgets have whole-point sizes: the widget covers the picture, whose last half point of a
    // fractional side is cut off as the pixel size says.
    view.resize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    layOut(view);
    QImage image(*pixelWidth, *pixelHeight, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return encodePNG(image);
}

std::optional<QByteArray> renderFitting(QWidget& view, bool dark)
{
    layOut(view);
    const QSize hint = view.sizeHint();
    return render(view, dark, std::max(1, hint.width()), std::max(1, hint.height()));
}

bool write(const std::optional<QByteArray>& png, const QString& folder, const QString& name, QTextStream& out,
           QTextStream& err)
{
    if (!png) {
        err << "render failed: " << name << '\n';
        err.flush();
        return false;
    }
    const QString path = proofPath(folder, name);
    QString reason;
    if (!isOnePathComponent(name))
        reason = QStringLiteral("the scene name is not a file name");
    else if (saveInOneStep(*png, path, &reason)) {
        out << "wrote " << path << '\n';
        out.flush();
        return true;
    }
    err << "write failed: " << path << ": " << reason << '\n';
    err.flush();
    return false;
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

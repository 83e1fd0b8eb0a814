/*
 * Asks for pictures through the desktop portal first and falls back to a Qt file panel only when
 * the portal gives no result. Both routes block until answered, return local file URLs and take
 * their picture patterns from the same filter list, so a format added there reaches both.
 */
#include "BrevixUI/MainWindow/ImageFileChooser.h"

#include "BrevixUI/Views/App/WidgetModelDialogs.h"
#include "BrevixUI/Look/DialogLook.h"
#include "Platform/Desktop/PortalFileChooser.h"
#include "Platform/Types/UniformType.h"

#include <QFileDialog>
#include <QGuiApplication>

QStringList WidgetImageFileChooser::nameFilters()
{
    const QStringList types{UniformType::jpeg, UniformType::png,  UniformType::heic, UniformType::heif,
                            UniformType::webP, UniformType::avif, UniformType::jxl,  UniformType::tiff,
                            UniformType::gif,  UniformType::bmp};
    // The picture filter must stay first: chooseImages() takes its portal patterns from the first
    // entry.
    return {WidgetModelDialogs::nameFilter(types), QStringLiteral("All files (*)")};
}

QList<QUrl> WidgetImageFileChooser::chooseImages(QWidget* parent)
{
    // The desktop's own chooser where its portal answers; Qt's panel otherwise.
    PortalFileChooser::Request asked;
    asked.multiple = true;
    asked.title = QStringLiteral("Open");
    // Cuts the patterns out of the filter text: "Images (*.png *.gif)" becomes "*.png *.gif)",
    // then loses the bracket and splits into "*.png" and "*.gif".
    QStringList images = nameFilters().constFirst().section(QLatin1Char('('), 1).chopped(1).split(QLatin1Char(' '));
    asked.filters = {{QStringLiteral("Images"), images}, {QStringLiteral("All files"), {QStringLiteral("*")}}};
    const QString window = parent && parent->window()->isVisible()
        ? PortalFileChooser::windowIdentifier(QGuiApplication::platformName(), parent->window()->winId())
        : QString();
    // A result holding an empty list also returns here, so no second panel opens after it.
    if (const std::optional<QStringList> chosen = PortalFileChooser::run(asked, window)) {
        QList<QUrl> urls;
        for (const QString& path : *chosen)
            urls.append(QUrl::fromLocalFile(path));
        return urls;
    }

    // Qt's own panel, in the application's palette: a toolkit's native dialog would follow its
    // own theme, light in a dark window.
    QFileDialog panel(parent);
    // Set before the other properties, since Qt may otherwise set up the native dialog first.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    DialogLook::panel(panel, QString());
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFiles);
    panel.setNameFilters(nameFilters());
    if (panel.exec() != QDialog::Accepted)
        return {};
    return panel.selectedUrls();
}

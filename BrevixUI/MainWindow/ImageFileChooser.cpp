#include "BrevixUI/MainWindow/ImageFileChooser.h"

#include "BrevixUI/Views/App/WidgetModelDialogs.h"
#include "Platform/Types/UniformType.h"

#include <QFileDialog>

QStringList WidgetImageFileChooser::nameFilters()
{
    const QStringList types{UniformType::jpeg, UniformType::png,  UniformType::heic, UniformType::heif,
                            UniformType::webP, UniformType::avif, UniformType::jxl,  UniformType::tiff,
                            UniformType::gif,  UniformType::bmp};
    return {QStringLiteral("Images ") + WidgetModelDialogs::nameFilter(types), QStringLiteral("All files (*)")};
}

QList<QUrl> WidgetImageFileChooser::chooseImages(QWidget* parent)
{
    QFileDialog panel(parent);
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFiles);
    panel.setNameFilters(nameFilters());
    if (panel.exec() != QDialog::Accepted)
        return {};
    return panel.selectedUrls();
}

#pragma once
// The main window's file chooser: several image files at once. Cancelling, or a panel that
// fails, gives nothing. The window is given one; tests give a recording one.

#include <QList>
#include <QUrl>

class QWidget;

class ImageFileChooser
{
public:
    virtual ~ImageFileChooser() = default;
    // The chosen files in the order the panel gives them; none when cancelled or failed.
    virtual QList<QUrl> chooseImages(QWidget* parent) = 0;
};

// Qt's file panel, modal over `parent`, offering every picture format the application reads.
class WidgetImageFileChooser : public ImageFileChooser
{
public:
    QList<QUrl> chooseImages(QWidget* parent) override;

    // "Images (*.jpeg *.jpg *.png ...)" followed by a filter for every file.
    static QStringList nameFilters();
};

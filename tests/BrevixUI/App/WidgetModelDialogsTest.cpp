// The model's dialogs as widgets, driven the way a user answers them.

#include "BrevixUI/Views/App/WidgetModelDialogs.h"
#include "BrevixUI/Look/DialogLook.h"
#include "BrevixUI/MainWindow/ImageFileChooser.h"
#include "BrevixCore/Watermark/Watermark.h"
#include "Platform/Types/UniformType.h"

#include "support/QStringPrinting.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFileDialog>
#include <QLabel>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Answers the next modal dialog with `answer` once it is up.
template <typename Dialog>
void whenShown(std::function<void(Dialog&)> answer)
{
    QTimer::singleShot(0, [answer] {
        Dialog* dialog = nullptr;
        waitFor([&dialog] { return (dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) != nullptr; }, 5000);
        if (dialog)
            answer(*dialog);
    });
}

TEST(WidgetModelDialogs, TheFolderPanelReturnsTheFolderAndTheBoxAsItClosed)
{
    QTemporaryDir dir;
    WidgetModelDialogs dialogs;
    whenShown<QFileDialog>([&dir](QFileDialog& panel) {
        // The message inside, above the files, not as the window's title.
        EXPECT_NE(panel.windowTitle(), "Choose where to save the compressed images.");
        auto* message = panel.findChild<QLabel*>("panelMessage");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text(), "Choose where to save the compressed images.");
        auto* files = panel.findChild<QWidget*>("listView");
        ASSERT_NE(files, nullptr);
        EXPECT_LT(message->mapTo(&panel, QPoint()).y(), files->mapTo(&panel, QPoint()).y());
        EXPECT_GE(panel.width(), DialogLook::widthForTitle(panel));
        EXPECT_EQ(panel.labelText(QFileDialog::Accept), "Save");
        EXPECT_TRUE(panel.testOption(QFileDialog::DontUseNativeDialog));
        auto* box = panel.findChild<QCheckBox*>("alwaysSaveHere");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Always save here");
        EXPECT_FALSE(box->isChecked());
        box->setChecked(true);
        panel.selectFile(dir.path());
        static_cast<QDialog&>(panel).accept();
    });
    const auto choice = dialogs.chooseSaveFolder(dir.path(), false);
    ASSERT_TRUE(choice);
    EXPECT_EQ(QDir(choice->path).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_TRUE(choice->alwaysSaveHere);

    whenShown<QFileDialog>([](QFileDialog& panel) {
        EXPECT_TRUE(panel.findChild<QCheckBox*>("alwaysSaveHere")->isChecked());
        panel.reject();
    });
    EXPECT_EQ(dialogs.chooseSaveFolder(std::nullopt, true), std::nullopt);
}

TEST(WidgetModelDialogs, AWarningIsAModalAlertWithTheApplicationsIconAndNoStockSymbol)
{
    WidgetModelDialogs dialogs;
    QString shown;
    QPixmap icon(32, 32);
    icon.fill(Qt::darkCyan);
    QGuiApplication::setWindowIcon(QIcon(icon));
    whenShown<QMessageBox>([&shown](QMessageBox& alert) {
        EXPECT_EQ(alert.icon(), QMessageBox::NoIcon);
        EXPECT_FALSE(alert.iconPixmap().isNull());
        EXPECT_EQ(alert.windowTitle(), "");
        EXPECT_GE(alert.width(), DialogLook::widthForTitle(alert));
        shown = alert.text();
        alert.accept();
    });
    dialogs.warn("That preset couldn’t be added.");
    EXPECT_EQ(shown, "That preset couldn’t be added.");
    QGuiApplication::setWindowIcon(QIcon());
}

// The open panel keeps its word while a folder is typed or picked, and a FIFO chosen by name is
// handed back only to a caller that refuses it itself; anything else gets nothing.
TEST(WidgetModelDialogs, TheOpenPanelKeepsItsButtonsWordAndHandsBackAFifoOnlyWhenAsked)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Logos");
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ModelDialogs::OpenFileRequest request;
    request.contentTypes = {"public.png"};
    request.prompt = "Choose";

    std::unique_ptr<QFileDialog> panel(WidgetModelDialogs::makeOpenPanel(request, nullptr));
    panel->setDirectory(dir.path());
    panel->show();
    QPushButton* accept = panel->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open);
    ASSERT_NE(accept, nullptr);
    auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
    for (const QString& typed : {QString("Logos"), dir.filePath("Logos"), QString("pipe.png"), QString()}) {
        name->setText(typed);
        QCoreApplication::processEvents();
        EXPECT_EQ(accept->text(), "Choose") << typed.toStdString();
    }
    panel->selectFile(dir.filePath("Logos"));
    QCoreApplication::processEvents();
    EXPECT_EQ(accept->text(), "Choose");
    panel.reset();

    WidgetModelDialogs dialogs;
    for (const bool handsBack : {false, true}) {
        request.handsBackOtherFiles = handsBack;
        whenShown<QFileDialog>([&](QFileDialog& shown) {
            shown.setDirectory(dir.path());
            shown.findChild<QLineEdit*>("fileNameEdit")->setText("pipe.png");
            shown.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->click();
        });
        const std::optional<QString> chosen = dialogs.chooseFileToOpen(request);
        if (handsBack)
            EXPECT_EQ(chosen.value_or(QString()), fifo);
        else
            EXPECT_EQ(chosen, std::nullopt);
    }
}

TEST(WidgetModelDialogs, FiltersNameTheirFilesOnceWithEveryExtensionOfTheirTypes)
{
    EXPECT_EQ(WidgetModelDialogs::extensionFilter("brevixpreset"), "Tessary presets (*.brevixpreset)");
    EXPECT_EQ(WidgetModelDialogs::nameFilter({}), "");
    // File › Open names its title once.
    EXPECT_EQ(WidgetImageFileChooser::nameFilters(),
              QStringList({"Images (*.jpg *.jpeg *.jpe *.png *.heic *.heif *.webp *.avif *.jxl *.tiff *.tif *.gif "
                           "*.bmp *.dib)",
                           "All files (*)"}));

    // The logo panel: every type it asks for is one the type table knows (none fell back to the
    // generic image type, which has no extension), and it offers each of their extensions.
    const QStringList logo = Watermark::logoContentTypes();
    for (const QString& type : logo)
        EXPECT_TRUE(UniformType::exists(type) && !UniformType::filenameExtensions(type).isEmpty()) << type.toStdString();
    const QString filter = WidgetModelDialogs::nameFilter(logo);
    EXPECT_EQ(filter, "Images (*.svg *.pdf *.png *.heic *.heif *.jpg *.jpeg *.jpe *.tiff *.tif *.webp *.avif *.jxl)");
    // Each offered name reads back, through the table, as one of the logo types.
    const QString patterns = filter.section('(', 1).chopped(1);
    for (const QString& pattern : patterns.split(' ')) {
        const std::optional<QString> type = UniformType::fromFilenameExtension(pattern.mid(2));
        ASSERT_TRUE(type) << pattern.toStdString();
        EXPECT_TRUE(std::any_of(logo.cbegin(), logo.cend(), [&](const QString& t) {
            return UniformType::conforms(*type, t) || UniformType::conforms(t, *type);
        })) << pattern.toStdString();
    }
}

}

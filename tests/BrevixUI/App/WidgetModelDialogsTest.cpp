// The model's dialogs as widgets, driven the way a user answers them.

#include "BrevixUI/Views/App/WidgetModelDialogs.h"
#include "BrevixUI/AppModel/PresetFileRequests.h"
#include "BrevixUI/Look/DialogLook.h"
#include "BrevixUI/MainWindow/ImageFileChooser.h"
#include "BrevixCore/Presets/PresetFile.h"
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
#include <QFileSystemModel>
#include <QListView>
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

// The import panel offers the program's preset files first, by their name, although the type
// table (like a desktop the program was never registered with) knows no type for them, and plain
// JSON second: a preset just exported into a folder is listed there without typing its name.
TEST(WidgetModelDialogs, TheImportPanelListsPresetFilesWithoutATypeForThem)
{
    ASSERT_EQ(UniformType::fromFilenameExtension(PresetFile::fileExtension), std::nullopt);
    ASSERT_EQ(PresetFile::contentType(), "public.json");
    const QStringList choices{"Tessary presets (*.brevixpreset)", "JSON files (*.json)"};
    const ModelDialogs::OpenFileRequest request = PresetFileRequests::open();
    EXPECT_EQ(WidgetModelDialogs::openFilters(request), choices);
    // The extension's own choice is not repeated among the types', and without any type it stands alone.
    ModelDialogs::OpenFileRequest known = request;
    known.contentTypes = {"public.png"};
    EXPECT_EQ(WidgetModelDialogs::openFilters(known), QStringList({choices[0], "Images (*.png)"}));
    known.contentTypes.clear();
    EXPECT_EQ(WidgetModelDialogs::openFilters(known), QStringList{choices[0]});
    // Without an extension of its own a panel offers its types as before (the logo panel).
    known.contentTypes = {"public.png"};
    known.fileExtension.clear();
    EXPECT_EQ(WidgetModelDialogs::openFilters(known), QStringList{"Images (*.png)"});

    QTemporaryDir dir;
    for (const char* name : {"Web.brevixpreset", "Print.BREVIXPRESET", "old.json", "photo.jpg"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    std::unique_ptr<QFileDialog> panel(WidgetModelDialogs::makeOpenPanel(request, nullptr));
    EXPECT_EQ(panel->nameFilters(), choices);
    EXPECT_EQ(panel->selectedNameFilter(), choices[0]);
    const auto listed = [&panel, &dir] {
        auto* model = panel->findChild<QFileSystemModel*>();
        auto* view = panel->findChild<QListView*>("listView");
        QStringList names;
        if (!model || !view || !view->model())
            return names;
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            names.append(view->model()->index(row, 0, root).data().toString());
        names.sort();
        return names;
    };
    panel->setDirectory(dir.path());
    panel->show();
    EXPECT_TRUE(waitFor([&] { return listed() == QStringList({"Print.BREVIXPRESET", "Web.brevixpreset"}); }, 5000))
        << listed().join(", ").toStdString();
    panel->selectNameFilter(choices[1]);
    EXPECT_TRUE(waitFor([&] { return listed() == QStringList{"old.json"}; }, 5000)) << listed().join(", ").toStdString();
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

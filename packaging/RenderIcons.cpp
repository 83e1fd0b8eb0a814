// Renders the application's drawn icon into an icon theme folder, as the desktop's launchers and
// notification servers look it up: <folder>/<N>x<N>/apps/tessary.png for the usual hicolor sizes.
//   tessary-render-icons <theme folder, e.g. ~/.local/share/icons/hicolor>

#include "BrevixUI/AppIcon/AppIconArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    // Nothing is shown: drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2 || arguments.at(1).isEmpty()) {
        std::fprintf(stderr, "usage: tessary-render-icons THEME_FOLDER\n");
        return 2;
    }
    const QDir theme(arguments.at(1));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString folder = theme.filePath(QStringLiteral("%1x%1/apps").arg(size));
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(folder));
            return 1;
        }
        // Written whole or not at all: a launcher never reads half an icon.
        QSaveFile file(folder + QStringLiteral("/tessary.png"));
        if (!file.open(QIODevice::WriteOnly) || !AppIconArt::render(size, Theme::defaultTheme()).save(&file, "PNG")
            || !file.commit()) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file.fileName()), qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}

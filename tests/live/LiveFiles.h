// What the live tests of files written and left share: a large photograph to compress and save,
// a folder's entries as they stand (hidden ones too), whether two folders share a file system,
// and Tessary's environment as on a file system without unnamed files.
#pragma once

#include "support/PictureFixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStringList>

#include <sys/stat.h>

namespace LiveFiles {

// 7000 x 5000 at the highest JPEG quality, noise so that its output stays large and takes a while
// to write.
inline QByteArray largePhoto()
{
    QImage image(7000, 5000, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 value = random.generate();
            line[x] = qRgb(int(value & 255), (x * 3 + y) & 255, int((value >> 8) & 255));
        }
    }
    return PictureFixtures::jpeg(image, 100);
}

inline QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

inline bool onOneFileSystem(const QString& a, const QString& b)
{
    struct stat first {}, second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
        && first.st_dev == second.st_dev;
}

// As on a file system without unnamed files (tests/helpers/NoUnnamedFiles.cpp, preloaded): every
// new file is written under a hidden name first. `temporary` replaces TMPDIR when given.
inline QProcessEnvironment withoutUnnamedFiles(const QString& temporary = {})
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TESSARY_NO_UNNAMED_FILES));
    // The sanitizers' runtime would otherwise refuse a library loaded before it.
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
    if (!temporary.isEmpty())
        environment.insert(QStringLiteral("TMPDIR"), temporary);
    return environment;
}

}

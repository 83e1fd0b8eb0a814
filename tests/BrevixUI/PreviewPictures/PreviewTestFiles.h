#pragma once
// Picture files the preview tests read, written into a temporary folder, and a reader that
// counts the files it decodes.

#include "BrevixUI/PreviewPictures/DisplayPicture.h"
#include "support/PictureFixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

struct CountingReader
{
    std::shared_ptr<QStringList> reads = std::make_shared<QStringList>();

    std::optional<QImage> operator()(const QString& path) const
    {
        reads->append(QFileInfo(path).fileName());
        return DisplayPicture::read(path);
    }
    int count(const QString& name) const { return int(reads->count(name)); }
};

class PreviewFolder
{
public:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A PNG of the quadrant pattern.
    QString png(const QString& name, int width = 40, int height = 30) const
    {
        return PictureFixtures::write(path(name), PictureFixtures::png(PictureFixtures::quadrants(width, height)));
    }
    QString bytes(const QString& name, const QByteArray& data) const { return PictureFixtures::write(path(name), data); }

private:
    QTemporaryDir m_dir;
};

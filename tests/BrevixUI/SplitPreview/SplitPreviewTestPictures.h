// What the split preview's widget tests share: the pictures a stand-in for the picture files
// reads, and the plan that compares them.
#pragma once

#include "BrevixUI/SplitPreview/SplitPreviewStageView.h"
#include "BrevixUI/SplitPreview/StagePictureLoader.h"

#include "BrevixUI/PreviewPictures/PreviewImages.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

namespace {

const QString originalPath = QStringLiteral("/pictures/original.jpg");
const QString resultPath = QStringLiteral("/pictures/result.jpg");

// A warm original and a cool result of the same 3:2 shape, so each side of the divider shows.
inline QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

inline StagePictureLoader::Resolve madeUpPictures()
{
    return [](const StagePictures::Request& request) {
        PreviewImages::Service images(
            [](const QString& path) -> std::optional<QImage> {
                if (path == originalPath)
                    return filled({1500, 1000}, QColor(200, 60, 40));
                if (path == resultPath)
                    return filled({1500, 1000}, QColor(40, 80, 200));
                return std::nullopt;
            },
            [] { return QDateTime(); });
        return StagePictures::resolve(request, images);
    };
}

inline Stage::SplitPreviewPlan comparingPlan(ViewSegment segment)
{
    Stage::SplitPreviewPlan plan;
    plan.item.sourceURL = originalPath;
    plan.item.stagedURL = resultPath;
    plan.comparing = true;
    plan.segment = segment;
    return plan;
}

}

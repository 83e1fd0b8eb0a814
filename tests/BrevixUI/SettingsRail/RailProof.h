// Helpers of the rail controls' proof tests: a control framed 8 points inside a host drawn in the
// application's palette, rendered at 2x into the proofs folder, and runs of one colour measured.
#pragma once

#include "BrevixUI/Look/BrevixTokens.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Tokens/Tokens.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QVBoxLayout>

#include "../Snapshot/DesignKitProof.h"

namespace RailProof {

inline Theme appTheme()
{
    return BrevixTokens::theme(Tokens::blueAccent(), MemoryDefaultsStore(), std::nullopt);
}

struct Framed
{
    static constexpr QPointF offset{8, 8};
    MemoryDefaultsStore store;
    QWidget host;

    // Left and top aligned by default; no alignment stretches the control across the host.
    explicit Framed(QWidget* control, Qt::Alignment alignment = {})
    {
        // The application's palette: "controlRest" and "rowLift" are its own tokens.
        DesignEnvironment::setDesignKitTheme(&host, appTheme());
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(control, 0, alignment);
    }

    QImage proof(bool dark, double width, double height, const QString& name)
    {
        host.ensurePolished();
        const std::optional<QByteArray> png = Snapshotter::render(host, dark, width, height);
        QDir().mkpath(TESSARY_PROOF_FOLDER);
        Snapshotter::write(png, TESSARY_PROOF_FOLDER, name);
        return png ? QImage::fromData(*png, "PNG") : QImage();
    }
};

// The run of pixels through `from` near `colour`, across or down.
inline int runOf(const QImage& image, QPoint from, const QColor& colour, Qt::Orientation direction)
{
    const QPoint step = direction == Qt::Horizontal ? QPoint(1, 0) : QPoint(0, 1);
    int run = 1;
    for (QPoint p = from - step; image.valid(p) && DesignKitProof::near(image.pixelColor(p), colour); p -= step)
        ++run;
    for (QPoint p = from + step; image.valid(p) && DesignKitProof::near(image.pixelColor(p), colour); p += step)
        ++run;
    return run;
}

}

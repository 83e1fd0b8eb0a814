// The logo and QR sections drawn alone on the panel's colour, 260 wide as in the 300-wide panel,
// into the build folder's proofs, to be looked at; each must draw more than its background.
#include "LogoQRFixture.h"

#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "BrevixUI/WatermarkEditor/ImageSection.h"
#include "BrevixUI/WatermarkEditor/QRSection.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QDir>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Renders a section on a themed holder and writes the picture to the proofs folder. The holder
// becomes the section's parent and lives for one renderAndWrite() call, so it deletes the section
// on return; callers pass a newly made section and do not use it afterwards. The model outlives
// these calls, which lets a test change the mark and render a second section from the same edit.
class PanelHolder : public QWidget
{
public:
    explicit PanelHolder(QWidget* section)
    {
        DesignEnvironment::setDesignKitTheme(this, Snapshotter::proofTheme());
        auto* column = new QVBoxLayout(this);
        // 20 on either side leaves 300 - 2 × 20 = 260 for the section.
        column->setContentsMargins(20, 12, 20, 12);
        section->setParent(this);
        column->addWidget(section);
        column->addStretch();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The colour is looked up at each paint, so it follows the theme values in force at that
        // moment.
        QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("panel")));
    }
};

}

class LogoQRSectionsProofTest : public LogoQRFixture
{
protected:
    void renderAndWrite(QWidget* section, const QString& name, bool dark, double height)
    {
        PanelHolder holder(section);
        const Snapshotter::Proof proof = Snapshotter::renderProof(holder, dark, QSizeF(300, height));
        ASSERT_TRUE(proof.png) << proof.failure.toStdString();
        QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
        EXPECT_TRUE(Snapshotter::write(proof.png, QStringLiteral(TESSARY_PROOF_FOLDER), name));
    }
};

TEST_F(LogoQRSectionsProofTest, LogoSectionWithoutAndWithAPicture)
{
    Watermark mark = Watermark::starter(Watermark::Kind::image);
    mark.kind = Watermark::Kind::image;
    open(mark);
    renderAndWrite(new ImageSection(*model), QStringLiteral("editor-image-section-empty-dark"), true, 160);
    change([](Watermark& mark) {
        mark.image = QByteArrayLiteral("\x89PNG");
        // Long on purpose, to show what the name line does when the name has little room.
        mark.imageName = QStringLiteral("studio-logo-with-a-rather-long-name-final-version.png");
    });
    renderAndWrite(new ImageSection(*model), QStringLiteral("editor-image-section-png-light"), false, 160);
}

TEST_F(LogoQRSectionsProofTest, QRSectionWithInitials)
{
    Watermark mark = Watermark::starter(Watermark::Kind::qr);
    mark.kind = Watermark::Kind::qr;
    mark.address = QStringLiteral("https://tovin-alsek.example");
    mark.label = QStringLiteral("Scan for the gallery");
    mark.initials = QStringLiteral("TAP");
    // The initials rows show only with this centre, so without it the proof would leave them out.
    mark.qrCentre = Watermark::QRCentre::initials;
    open(mark);
    renderAndWrite(new QRSection(*model), QStringLiteral("editor-qr-section-dark"), true, 260);
}

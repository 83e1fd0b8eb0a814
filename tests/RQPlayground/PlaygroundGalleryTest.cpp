// The gallery: every control of the playground in both schemes, rendered at 2x into the build
// folder for a person to look at beside the design's numbers. Build tooling only.
#include "RenderProof.h"

#include "RQPlayground/Controls/RQBadge.h"
#include "RQPlayground/Controls/RQButton.h"
#include "RQPlayground/Controls/RQCard.h"
#include "RQPlayground/Controls/RQRow.h"
#include "RQPlayground/Controls/RQSlider.h"
#include "RQPlayground/Controls/RQSpinner.h"
#include "RQPlayground/Controls/RQToggle.h"
#include "RQPlayground/Environment/RQEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The layout makes each widget a child of the row, and the row gets its own parent when the caller
// adds it to the column.
QWidget* line(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget* w : widgets)
        layout->addWidget(w, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, so the widgets keep their own size and stay together at
    // the start of the row.
    layout->addStretch();
    return row;
}

// Everything made with new here ends up as a child of the gallery, directly or through a
// container, and is deleted with it.
void buildGallery(QWidget& gallery)
{
    auto* column = new QVBoxLayout(&gallery);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    using Kind = RQBadge::Kind;
    column->addWidget(new RQSectionHeader("Badges"));
    column->addWidget(line({new RQBadge("accent", Kind::accent), new RQBadge("positive", Kind::positive),
                            new RQBadge("warning", Kind::warning), new RQBadge("critical", Kind::critical)}));
    column->addWidget(line({new RQBadge("accent", Kind::accent, true), new RQBadge("positive", Kind::positive, true),
                            new RQBadge("warning", Kind::warning, true),
                            new RQBadge("critical", Kind::critical, true)}));
    column->addWidget(new RQDivider);
    column->addWidget(new RQSectionHeader("Buttons"));
    // Built apart from its row because it has to be disabled by a separate call.
    auto* disabled = new RQButton("Disabled", std::nullopt, RQButton::Style::primary, {});
    disabled->setEnabled(false);
    column->addWidget(line({new RQButton("Compress", std::nullopt, RQButton::Style::primary, {}),
                            new RQButton("Again", QStringLiteral("arrow.clockwise"), RQButton::Style::primary, {}),
                            new RQButton("Quiet", std::nullopt, RQButton::Style::quiet, {}),
                            new RQButton("Remove", std::nullopt, RQButton::Style::critical, {}), disabled}));
    column->addWidget(new RQSectionHeader("Rows"));
    // The row is handed a function that makes the toggle, not a finished widget; each call returns
    // a new one without a parent.
    column->addWidget(new RQRow("arrow.clockwise", "Refresh library", QStringLiteral("new"),
                                [] { return new RQToggle("", true, true); }, {}));
    column->addWidget(new RQRow("plus.magnifyingglass", "Zoom", std::nullopt, {}, {}));
    column->addWidget(new RQSectionHeader("Card and toggles"));
    // The card also takes a builder, which returns one container holding all of its content.
    column->addWidget(new RQCard([] {
        auto* inside = new QWidget;
        auto* layout = new QVBoxLayout(inside);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        layout->addWidget(new RQToggle("Hugging, off", false, true));
        layout->addWidget(new RQToggle("Hugging, on", true, true));
        layout->addWidget(new RQToggle("Spread, on", true, false));
        return inside;
    }));
    column->addWidget(new RQSectionHeader("Sliders and spinner"));
    column->addWidget(new RQSlider(3, 0, 10));
    auto* drawn = new QWidget;
    auto* drawnLayout = new QVBoxLayout(drawn);
    drawnLayout->setContentsMargins(0, 0, 0, 0);
    // 5 on a scale of 0 to 10 is the midpoint, and the fixed width of 216 keeps this slider's size
    // independent of the column's.
    auto* fiveOfTen = new RQSlider(5, 0, 10);
    fiveOfTen->setFixedWidth(216);
    auto* faded = new RQSlider(7, 0, 10);
    faded->setEnabled(false);
    drawnLayout->addWidget(fiveOfTen);
    // 12 lies beyond the upper end of 10, so the picture shows what the slider does with a value
    // out of range.
    drawnLayout->addWidget(new RQSlider(12, 0, 10));
    drawnLayout->addWidget(faded);
    // Set on the container of these three sliders, so the slider at 3 above is not under it.
    RQEnvironment::setProofRender(drawn, true);
    column->addWidget(drawn);
    column->addWidget(line({new RQSpinner, new QLabel("Working")}));
    // Takes the height left over, so the controls stay at the top instead of spreading out.
    column->addStretch();
}

TEST(PlaygroundGallery, RendersEveryControlInBothSchemes)
{
    // The build has to define this macro as a string literal, because QStringLiteral works on
    // literals at compile time.
    const QString folder = QStringLiteral(TESSARY_GALLERY_DIR);
    // mkpath creates missing parent folders and also succeeds when the folder is already there.
    ASSERT_TRUE(QDir().mkpath(folder));
    for (bool dark : {false, true}) {
        // A new gallery for each scheme, so nothing set or cached while rendering the light one
        // carries over to the dark one.
        QWidget gallery;
        buildGallery(gallery);
        const auto png = Snapshotter::render(gallery, dark, 640, 900);
        // Ends the test here if nothing was rendered, before the result is passed on to be
        // written.
        ASSERT_TRUE(png.has_value());
        const QString name = dark ? QStringLiteral("playground-dark") : QStringLiteral("playground-light");
        QString out, err;
        // The writer's messages are collected in strings, so the error text can be shown with a
        // failed check.
        QTextStream outStream(&out), errStream(&err);
        EXPECT_TRUE(Snapshotter::write(png, folder, name, outStream, errStream)) << err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder + "/" + name + ".png"));
    }
}

}

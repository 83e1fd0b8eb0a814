/*
 * Paints a gradient and lays one summary block over its bottom edge, showing the mode given at
 * construction. The constructor gives the block its settings and mode before placing it, because
 * its height depends on them. Later layout requests and resizes go through the same placing step,
 * so the block stays on the bottom edge. The modes to show can come from a list built once and
 * searched by scene name.
 */
#include "BrevixUI/Hero/HeroProof.h"

#include "BrevixUI/Hero/HeroBlockView.h"
#include "BrevixUI/MainWindow/MainWindowPrefs.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace {

const QChar minus(0x2212);

// Each line built here has JPEG as its format; a result, percent or progress passed as nullopt
// stays absent in the line.
HeroBlock::PictureLine pictureLine(const QString& original, std::optional<QString> result, std::optional<QString> percent,
                                   const QString& originalFormat, bool showsOutput, std::optional<QString> progress)
{
    HeroBlock::PictureLine line;
    line.format = QStringLiteral("JPEG");
    line.original = original;
    line.result = std::move(result);
    line.percent = std::move(percent);
    line.originalFormat = originalFormat;
    line.showsOutput = showsOutput;
    line.progress = std::move(progress);
    return line;
}

// As on the window's stage: both preferences read as the window reads them, on without a store.
bool showsBlock(const DefaultsStore* store)
{
    if (!store)
        return true;
    const MainWindowViewPrefs prefs = MainWindowViewPrefs::read(*store);
    return prefs.showsOverlays && prefs.showsHeroNumber;
}

}

HeroProof::HeroProof(const HeroBlock::Mode& mode, DefaultsStore* store, QWidget* parent)
    : QWidget(parent), m_block(new HeroBlockView(this))
{
    if (store)
        m_block->followTextScale(*store);
    m_block->setShowsDiagnosis(true);
    m_block->setCompact(false);
    m_block->setMode(mode);
    m_block->setVisible(showsBlock(store));
    // The size must be fixed before the block is placed, since placeBlock reads width() and
    // height().
    setFixedSize(proofWidth, proofHeight);
    placeBlock();
}

const QList<HeroProof::Sample>& HeroProof::samples()
{
    using namespace HeroBlock;
    static const QList<Sample> all = [] {
        // The figures agree with each other: 31.52 less 8.38 is 23.14, and 23.14 of 31.52 is 73
        // per cent. Keep them in step when changing one.
        const Saved saved{minus + QStringLiteral("73%"), QStringLiteral("23.14 MB"), QStringLiteral("31.52 MB"),
                          QStringLiteral("8.38 MB"), 12, 0};
        // A copy of the saved sample with one field changed, so the two scenes differ in nothing
        // else.
        Saved changed = saved;
        changed.changedSince = 2;
        return QList<Sample>{
            {QStringLiteral("hero-saved"), saved},
            {QStringLiteral("hero-changed"), changed},
            {QStringLiteral("hero-queued"), Queued{QStringLiteral("31.52 MB"), 12, 9}},
            {QStringLiteral("hero-working"), Working{minus + QStringLiteral("74%"), QStringLiteral("4.02 MB"),
                                                     QStringLiteral("studio-wide.jpg"), 2, 12}},
            {QStringLiteral("hero-keep"), Keep{QStringLiteral("tiny-icon.jpg"), QStringLiteral("96 KB")}},
            {QStringLiteral("hero-nowin"), NoWin{12}},
            {QStringLiteral("hero-picture-converted"),
             Picture{pictureLine(QStringLiteral("4.82 MB"), QStringLiteral("1.11 MB"), minus + QStringLiteral("77%"),
                                 QStringLiteral("PNG"), true, std::nullopt)}},
            {QStringLiteral("hero-picture-original"),
             Picture{pictureLine(QStringLiteral("4.82 MB"), std::nullopt, std::nullopt, QStringLiteral("PNG"), false,
                                 std::nullopt)}},
            {QStringLiteral("hero-batch-line"),
             Picture{pictureLine(QStringLiteral("11.47 MB"), std::nullopt, std::nullopt, QStringLiteral("3 formats"),
                                 true, QStringLiteral("measuring 3 of 5"))}},
        };
    }();
    return all;
}

HeroBlock::Mode HeroProof::sample(const QString& scene)
{
    for (const Sample& s : samples())
        if (s.scene == scene)
            return s.mode;
    // The fallback is a default NoWin, not the "hero-nowin" sample, which is built with 12.
    return HeroBlock::NoWin{};
}

void HeroProof::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor::fromRgbF(0.62f, 0.71f, 0.8f));
    gradient.setColorAt(1, QColor::fromRgbF(0.2f, 0.24f, 0.31f));
    painter.fillRect(rect(), gradient);
}

// The block asks for a new height when its mode or compactness changes.
bool HeroProof::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        placeBlock();
    // The base class still gets the event after the block is placed, so QWidget's own handling
    // goes on for every type.
    return QWidget::event(event);
}

void HeroProof::resizeEvent(QResizeEvent*)
{
    placeBlock();
}

// As on the main window's stage: the block against the bottom edge, across the whole width.
void HeroProof::placeBlock()
{
    // The height is asked for at the current width, then taken off the bottom: a block 100 tall on
    // the 420 stage starts at y 320.
    const int blockHeight = m_block->heightForWidth(width());
    m_block->setGeometry(0, height() - blockHeight, width(), blockHeight);
}

#include "BrevixUI/CropStage/CropStageView.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/CropStage/CropStageAccessible.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Stage/StagePlan.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QPen guidePen(const QColor& colour, double width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

using Opacity::black;
using Opacity::white;

// A rectangle stroked wholly inside its edge.
void strokeInside(QPainter& painter, const QRectF& rect, const QColor& colour, double width)
{
    const double half = width / 2;
    if (rect.width() < width || rect.height() < width)
        return;
    painter.setPen(guidePen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(half, half, -half, -half));
}

// An L of two 20 pt arms along the frame's edges, meeting at its corner.
void paintCornerMark(QPainter& painter, QSizeF frame, bool right, bool top)
{
    const double x = right ? frame.width() : 0;
    const double y = top ? 0 : frame.height();
    const double dx = right ? -20 : 20;
    const double dy = top ? 20 : -20;
    QPainterPath mark;
    mark.moveTo(x + dx, y);
    mark.lineTo(x, y);
    mark.lineTo(x, y + dy);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(guidePen(black(0.5), 5));
    painter.drawPath(mark);
    painter.setPen(guidePen(Qt::white, 3));
    painter.drawPath(mark);
}

// Two stacked bars centred on an edge's middle, upright on the left and right edges.
void paintEdgeBar(QPainter& painter, QPointF centre, bool vertical)
{
    const auto bar = [&](double length, double thickness) {
        const QSizeF size = vertical ? QSizeF(thickness, length) : QSizeF(length, thickness);
        return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    };
    painter.setPen(Qt::NoPen);
    painter.setBrush(black(0.5));
    painter.drawRoundedRect(bar(22, 6), 3, 3);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(bar(20, 4), 2, 2);
}

constexpr double placeholderSize = 32;
constexpr double readoutSize = 11;
constexpr double readoutLineHeight = 14;

}

CropStageView::CropStageView(AppModel& model, DefaultsStore& defaults, QWidget* parent)
    : CropStageView(model, defaults, nullptr, parent)
{
}

CropStageView::CropStageView(AppModel& model, DefaultsStore& defaults, CropPictureLoader* loader, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_defaults(defaults)
    , m_loader(loader ? loader : new CropPictureLoader(this))
{
    MainThread::require("CropStageView");
    CropStageAccessible::install();
    setObjectName(QStringLiteral("crop.stage"));
    if (m_loader->parent() == nullptr)
        m_loader->setParent(this);
    connect(m_loader, &CropPictureLoader::loaded, this, &CropStageView::pictureLoaded);
    follow();
    refresh();
}

void CropStageView::follow()
{
    const auto refreshNow = [this] { refresh(); };
    connect(&m_model, &AppModel::croppingItemIDChanged, this, refreshNow);
    connect(&m_model, &AppModel::snapshotChanged, this, refreshNow);
    connect(&m_model, &AppModel::liveStraightenChanged, this, refreshNow);
    connect(&m_model, &AppModel::liveOrientationChanged, this, refreshNow);
    connect(&m_model, &AppModel::settingsChanged, this, refreshNow);
    connect(&m_model, &AppModel::selectedOutputIDChanged, this, refreshNow);
    connect(&m_model, &AppModel::cropShapeIDChanged, this, refreshNow);
    // A pick in the crop bar's guide menu shows here at once.
    m_defaults.observe(CropOverlays::storageKey, this, [this] { update(); });
    m_defaults.observe(TextScale::key, this, [this] { update(); });
}

void CropStageView::refresh()
{
    const std::optional<BatchItem> item = m_model.croppingItem();
    if (!item) {
        m_identity.reset();
        return;
    }
    if (m_identity != item->id) {
        // Another picture: a fresh stage.
        m_identity = item->id;
        m_frameFill = 1;
        m_draftBox.reset();
        m_freeFrame.reset();
        m_loadedOrientation.reset();
        m_picture = QImage();
        m_pictureSize.reset();
        emit pictureChanged();
    }
    const Orientation orientation = m_model.shownOrientation(item->id);
    if (m_loadedOrientation != orientation || m_sourcePath != item->sourceURL) {
        m_loadedOrientation = orientation;
        m_sourcePath = item->sourceURL;
        m_loader->load(m_sourcePath, orientation);
    }
    m_crop = m_model.editedCrop();
    m_angle = m_model.shownStraighten();
    const std::optional<Stage::CropStagePlan> plan = Stage::stageContent(m_model, Stage::WindowState()).crop;
    m_fixedBox = plan ? plan->fixedBox : std::nullopt;
    m_lockAspect = plan ? plan->lockAspect : true;
    update();
}

void CropStageView::pictureLoaded(const CropPicture& picture)
{
    m_picture = picture.display;
    m_pictureSize = picture.display.isNull() ? std::nullopt : picture.fullSize;
    update();
    emit pictureChanged();
}

CropOverlay CropStageView::overlay() const
{
    return CropOverlays::drawnFor(m_defaults.stringValue(CropOverlays::storageKey).value_or(QStringLiteral("thirds")));
}

CropStage::Layout CropStageView::currentLayout() const
{
    CropStage::Inputs in;
    in.stage = size();
    in.pictureSize = m_pictureSize;
    in.fixedBox = m_fixedBox;
    in.draftBox = m_draftBox;
    in.crop = m_crop;
    in.angle = m_angle;
    in.frameFill = m_frameFill;
    in.freeFrame = m_freeFrame;
    return CropStage::layout(in);
}

QString CropStageView::accessibilityValue() const
{
    return CropStage::accessibilityValue(currentLayout().output, m_crop);
}

void CropStageView::nudge(int dx, int dy)
{
    const CropStage::Layout now = currentLayout();
    store(CropStage::nudged(m_crop, dx, dy, now.straightened, now.box));
}

void CropStageView::stepScale(bool tighter)
{
    const CropStage::Layout now = currentLayout();
    store(CropStage::stepped(m_crop, tighter, now.straightened, now.box));
}

void CropStageView::store(const CropChoice& crop)
{
    if (crop == m_crop || !m_identity)
        return;
    m_crop = crop;
    update();
    m_model.setCrop(crop, *m_identity);
}

void CropStageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    painter.fillRect(rect(), colours(QStringLiteral("photoMat")));

    const CropStage::Layout layout = currentLayout();
    paintPicture(painter, layout);

    // The surround: the whole stage less the frame, by the even-odd rule.
    QPainterPath surround;
    surround.setFillRule(Qt::OddEvenFill);
    surround.addRect(QRectF(QPointF(0, 0), QSizeF(size())));
    surround.addRect(layout.frame);
    painter.fillPath(surround, black(0.62));

    paintFrame(painter, layout.frame);
    paintReadout(painter, layout);
}

void CropStageView::paintPicture(QPainter& painter, const CropStage::Layout& layout) const
{
    if (m_picture.isNull()) {
        const double percent = TextScale::effectivePercent(TextScale::storedPercent(m_defaults));
        const double side = placeholderSize * percent / 100;
        const QImage symbol = SymbolImage::make(QStringLiteral("photo"), side, Tokens::FontWeight::regular,
                                                white(0.549), devicePixelRatioF());
        if (!symbol.isNull())
            painter.drawImage(QRectF(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side), symbol);
        return;
    }
    const QRectF turned = layout.turned;
    painter.save();
    painter.translate(turned.center());
    painter.rotate(layout.angle);
    painter.drawImage(QRectF(-turned.width() / 2, -turned.height() / 2, turned.width(), turned.height()), m_picture);
    painter.restore();
}

void CropStageView::paintFrame(QPainter& painter, const QRectF& frame) const
{
    if (!(frame.width() > 0) || !(frame.height() > 0))
        return;
    painter.save();
    painter.translate(frame.topLeft());
    const QRectF local(QPointF(0, 0), frame.size());
    strokeInside(painter, local, black(0.5), 3);
    strokeInside(painter, local, white(0.851), 1);
    const QList<QLineF> guide = CropOverlays::segments(overlay(), local);
    for (const auto& [colour, width] : {std::pair{black(0.22), 1.5}, std::pair{white(0.72), 1.0}}) {
        painter.setPen(guidePen(colour, width));
        painter.drawLines(guide);
    }
    // The handles: corners only for a filling crop, edges only when the aspect is free too.
    if (m_crop.fit == CropChoice::Fit::fill) {
        for (const bool top : {true, false})
            for (const bool right : {false, true})
                paintCornerMark(painter, local.size(), right, top);
        if (!m_lockAspect) {
            paintEdgeBar(painter, {local.width() / 2, 0}, false);
            paintEdgeBar(painter, {local.width(), local.height() / 2}, true);
            paintEdgeBar(painter, {local.width() / 2, local.height()}, false);
            paintEdgeBar(painter, {0, local.height() / 2}, true);
        }
    }
    painter.restore();
}

void CropStageView::paintReadout(QPainter& painter, const CropStage::Layout& layout) const
{
    const UIFont font = TextScale::appFont(readoutSize, Tokens::FontWeight::regular, true, m_defaults);
    const QString text = CropStage::readoutText(layout.output);
    const double lineHeight = readoutLineHeight * font.pixelSize() / readoutSize;
    const QSizeF box(font.advance(text) + 16, lineHeight + 8);
    const QPointF centre = CropStage::readoutCentre(layout.frame);
    const QRectF plate(centre.x() - box.width() / 2, centre.y() - box.height() / 2, box.width(), box.height());
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours(QStringLiteral("onMedia")));
    painter.drawRoundedRect(plate, 4, 4);
    painter.setPen(Qt::white);
    const double baseline = plate.center().y() + (font.ascent() - font.descent()) / 2;
    font.draw(painter, QPointF(plate.left() + 8, baseline), text);
}

QWidget* makeCropStageView(AppModel& model, DefaultsStore& defaults, QWidget* parent)
{
    return new CropStageView(model, defaults, parent);
}

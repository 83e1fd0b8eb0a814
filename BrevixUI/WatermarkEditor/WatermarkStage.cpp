/*
 * Shows a photo with the mark drawn on it, fitted into the widget over a shadow. A path is decoded
 * to a picture, the picture and mark are rendered to a frame, and the frame is painted; this runs
 * in one call when synchronous, otherwise through the decoder's and the render queue's signals.
 * m_photo is the photo asked for and m_loadedFor the one last decoded, and late results are
 * checked against them. The interaction child lies over the picture and is placed anew with each
 * frame.
 */
#include "BrevixUI/WatermarkEditor/WatermarkStage.h"

#include "BrevixUI/WatermarkEditor/StageInteraction.h"
#include "BrevixUI/WatermarkEditor/StagePlan.h"
#include "BrevixUI/WatermarkEditor/StageShadow.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

WatermarkStage::WatermarkStage(bool loadsSynchronously, QWidget* parent)
    : WatermarkStage(loadsSynchronously, &StagePictureDecode::decodeFile, parent)
{
}

WatermarkStage::WatermarkStage(bool loadsSynchronously, StagePictureDecode::Decode decode, QWidget* parent)
    : QWidget(parent), m_sync(loadsSynchronously), m_decode(std::move(decode)), m_interaction(new StageInteraction(this))
{
    setObjectName(QStringLiteral("editor.watermark.stage"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_interaction->hide();
    connect(&m_decode, &StagePictureDecode::loaded, this, &WatermarkStage::pictureArrived);
    connect(&m_renders, &StageRenderQueue::rendered, this, &WatermarkStage::show);
}

void WatermarkStage::setMark(const Watermark& mark, const Watermark::TokenValues& tokens)
{
    if (mark == m_mark && tokens == m_tokens)
        return;
    m_mark = mark;
    m_tokens = tokens;
    // Depends on the mark and on there being a drop handler, so setDrop works it out again too.
    m_interaction->setMovable(StagePlan::isMovable(m_mark, m_hasDrop));
    place(); // the lit dot follows the mark at once, before its frame is drawn
    render();
}

void WatermarkStage::setFraming(const std::optional<Codec::Framing>& framing)
{
    if (framing == m_framing)
        return;
    m_framing = framing;
    render();
}

void WatermarkStage::setDrop(Drop drop)
{
    // Noted before the handler is moved away, after which it could no longer be tested.
    m_hasDrop = bool(drop);
    m_interaction->setDrop(std::move(drop));
    m_interaction->setMovable(StagePlan::isMovable(m_mark, m_hasDrop));
}

void WatermarkStage::setPhoto(const QString& path)
{
    // The same photo again: its picture is here, failed, or on its way.
    if (path == m_photo)
        return;
    m_photo = path;
    // Forgetting m_loadedFor as well makes the same photo decode again if it is set later.
    if (path.isEmpty()) {
        m_picture.reset();
        m_loadedFor.reset();
        show(StageFrame());
        return;
    }
    // Reached on a quick return: with A loaded, B is asked for and then A again before B arrives.
    // A's picture is still held, and B's late decode is dropped because its path no longer matches
    // m_photo.
    if (m_loadedFor == path)
        return;
    if (m_sync)
        pictureArrived(path, m_decode.decodeNow(path));
    else
        m_decode.load(path);
}

void WatermarkStage::pictureArrived(const QString& path, std::shared_ptr<const Picture> picture)
{
    // A late decode of a photo no longer shown never replaces the shown photo's picture.
    if (path != m_photo)
        return;
    m_picture = std::move(picture);
    // Recorded for a failed decode too; the null picture then keeps render from starting a job.
    m_loadedFor = path;
    if (!m_picture) {
        show(StageFrame());
        return;
    }
    render();
}

void WatermarkStage::render()
{
    if (!m_picture || !m_loadedFor)
        return;
    // The path comes from m_loadedFor, not m_photo: while B is still decoding, a changed mark is
    // drawn on A and its frame is accepted as A's.
    StageRender::Job job{m_mark, m_tokens, m_picture, *m_loadedFor, m_framing};
    if (m_sync)
        show(StageRender::render(job));
    else
        m_renders.request(std::move(job));
}

void WatermarkStage::show(const StageFrame& frame)
{
    // A frame of a picture that has since been replaced is not shown.
    if (!frame.image.isNull() && frame.path != m_loadedFor)
        return;
    // The shadow is made from the picture's size, so a new mark on the same photo can keep it.
    const QSize before = m_frame.image.size();
    m_frame = frame;
    if (m_frame.image.size() != before)
        m_shadow = QImage();
    place();
    update();
    // Sent for an empty frame as well, but not for one turned away above.
    emit frameShown();
}

QRectF WatermarkStage::pictureRect() const
{
    if (m_frame.image.isNull())
        return {};
    return StagePlan::fitted(QSizeF(m_frame.image.size()), QSizeF(size()));
}

void WatermarkStage::place()
{
    const QRect shown = pictureRect().toAlignedRect();
    if (shown.isEmpty()) {
        m_interaction->hide();
        return;
    }
    // The geometry has to be set before the dots, which are worked out from the child's new width.
    m_interaction->setGeometry(pictureRect().toRect());
    m_interaction->setDots(StagePlan::dots(m_frame.placements, m_mark.position, m_interaction->width(),
                                           m_frame.pixelWidth));
    m_interaction->show();
}

// The frame is not rendered again; painting scales the same image to the new size.
void WatermarkStage::resizeEvent(QResizeEvent*)
{
    m_shadow = QImage();
    place();
}

void WatermarkStage::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.fillRect(rect(), colors(QStringLiteral("photoMat")));
    const QRectF shown = pictureRect();
    if (shown.isEmpty())
        return;
    // Made at the first paint after it was dropped, then reused. It is drawn before the picture so
    // that it lies behind it.
    if (m_shadow.isNull())
        m_shadow = StageShadow::image(shown.size(), devicePixelRatioF());
    painter.drawImage(StageShadow::placed(shown), m_shadow);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(shown, m_frame.image);
}

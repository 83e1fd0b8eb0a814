// The live stage of the watermark editor: the picture with the mark under edit drawn on it by the
// export's renderer, fitted on the "photoMat" 24 pt in from every edge over a soft shadow, and the
// layer that drags a single mark between its nine placements (StageInteraction).
//
// The stage keeps its own picture, decoded from the shown photo's file: once per photo, and for a
// file that cannot be read not again until another photo was shown; the last picture stays until
// the next one arrives, drawn with the current mark. Interactive stages decode and render on
// workers (only the shown photo's picture is taken; one render at a time, the shown frame kept
// meanwhile); a proof's stage (loadsSynchronously) does both on the spot. The picture is
// decorative for assistive technology. Main thread.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"
#include "BrevixUI/WatermarkEditor/StagePictureDecode.h"
#include "BrevixUI/WatermarkEditor/StageRender.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class StageInteraction;

class WatermarkStage : public QWidget {
    Q_OBJECT

public:
    using Drop = std::function<void(double unitX, double unitY)>;

    WatermarkStage(bool loadsSynchronously, StagePictureDecode::Decode decode, QWidget* parent = nullptr);
    explicit WatermarkStage(bool loadsSynchronously, QWidget* parent = nullptr);

    // The mark to draw and the token values of the shown photo.
    void setMark(const Watermark& mark, const Watermark::TokenValues& tokens);
    // The shown photo's file; empty shows the mat alone.
    void setPhoto(const QString& path);
    // What decides the part of the photo its file keeps; none shows the whole photo.
    void setFraming(const std::optional<Codec::Framing>& framing);
    // Without a drop action the mark cannot be dragged.
    void setDrop(Drop drop);

    const std::optional<QString>& loadedFor() const { return m_loadedFor; }
    bool hasPicture() const { return m_picture != nullptr; }
    // The frame on show (null: the mat alone) and where it stands.
    const QImage& frame() const { return m_frame.image; }
    QRectF pictureRect() const;
    StageInteraction* interaction() const { return m_interaction; }
    bool isRendering() const { return m_renders.isBusy(); }
    bool isDecoding() const { return m_decode.isLoading(); }

signals:
    // A new frame is on show (tests and proofs wait for it).
    void frameShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pictureArrived(const QString& path, std::shared_ptr<const Picture> picture);
    void render();
    void show(const StageFrame& frame);
    void place();

    bool m_sync;
    Watermark m_mark;
    Watermark::TokenValues m_tokens;
    QString m_photo;
    std::optional<Codec::Framing> m_framing;
    bool m_hasDrop = false;
    std::shared_ptr<const Picture> m_picture;
    std::optional<QString> m_loadedFor;
    StageFrame m_frame;
    QImage m_shadow;
    StagePictureDecode m_decode;
    StageRenderQueue m_renders;
    StageInteraction* m_interaction;
};

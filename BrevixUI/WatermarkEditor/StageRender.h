// The watermark stage's frame: the mark drawn onto the decoded picture by the export's own
// renderer (the plain picture when it draws nothing), then brought to sRGB for the screen, with
// the nine placements the renderer gives for that mark beside it. The renderer is pure and
// thread-safe, so the frame is the same on any thread.
//
// Interactive stages render on a worker, one frame at a time: a request made while one is
// running waits, replacing any older waiting one, so a slider dragged faster than frames are made
// shows each finished frame and ends on its last value; the shown frame stays meanwhile.
#pragma once

#include "BrevixCore/Pipeline/CodecGeometry.h"
#include "BrevixCore/Watermark/Watermark.h"
#include "Platform/ImageIO/Picture.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QString>

#include <map>
#include <memory>
#include <optional>

struct StageFrame
{
    QImage image; // sRGB, ready for the painter; null when the picture could not be shown
    std::map<Watermark::Position, QPointF> placements; // picture pixels from the top-left
    int pixelWidth = 0;
    QString path; // the file the picture came from
};

namespace StageRender {

struct Job
{
    Watermark mark;
    Watermark::TokenValues tokens;
    std::shared_ptr<const Picture> picture;
    QString path;
    // The part the file keeps is cut out first, so the mark stands where it will in the file.
    std::optional<Codec::Framing> framing;
};

StageFrame render(const Job& job);

}

class StageRenderQueue : public QObject {
    Q_OBJECT

public:
    explicit StageRenderQueue(QObject* parent = nullptr) : QObject(parent) {}

    void request(StageRender::Job job);
    bool isBusy() const { return m_running; }

signals:
    void rendered(const StageFrame& frame);

private:
    void start(StageRender::Job job);

    bool m_running = false;
    std::optional<StageRender::Job> m_waiting;
};

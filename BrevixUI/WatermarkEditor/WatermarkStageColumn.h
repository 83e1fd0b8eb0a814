// The editor's stage column: the live stage (the plain "photoMat" while there is no picture or no
// mark to draw), the empty-batch notice, and the strip of the pictures the mark is tried on, where
// a click shows a picture and the step buttons step. The column takes the keyboard on a click
// anywhere in it (mat or picture), drawing no ring then, and is ringed when Tab brings the keys; it
// steps with Left and Right, wrapping at either end; a field elsewhere keeps its own arrows.
#pragma once

#include "BrevixUI/WatermarkEditor/WatermarkEditorPlan.h"

#include <QWidget>

class AppModel;
class QKeyEvent;
class FilmstripView;
class RailTextLine;
class ThumbnailCache;

class WatermarkStageColumn : public QWidget {
    Q_OBJECT

public:
    static constexpr double noticeSize = 11;
    static constexpr int noticePaddingX = 16;
    static constexpr int noticePaddingY = 6;

    WatermarkStageColumn(AppModel& model, ThumbnailCache& thumbnails, bool interactive, QWidget* parent = nullptr);

    void apply(const WatermarkEditorPlan& plan);
    // Steps the pictures for a plain Left or Right, as the column does while it has the keys; false,
    // with nothing done, for any other key.
    bool step(const QKeyEvent& event);

    QWidget* stage() const { return m_stage; }
    QWidget* mat() const { return m_mat; }
    QWidget* notice() const { return m_notice; }
    RailTextLine* noticeText() const { return m_noticeText; }
    FilmstripView* filmstrip() const { return m_strip; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    AppModel& m_model;
    QWidget* m_stage;
    QWidget* m_mat;
    QWidget* m_notice;
    RailTextLine* m_noticeText;
    FilmstripView* m_strip;
};

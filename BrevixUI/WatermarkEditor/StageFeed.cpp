/*
 * Pushes the model's photo, framing, mark and token values to the stage. Four model signals lead
 * to schedule(), which either calls follow() at once or folds a burst of signals into one later
 * call. Drags go the other way, through the drop function set on the stage.
 */
#include "BrevixUI/WatermarkEditor/StageFeed.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/WatermarkEditor/WatermarkStage.h"

#include <QTimer>

StageFeed::StageFeed(AppModel& model, WatermarkStage& stage, bool coalesces)
    : QObject(&stage), m_model(model), m_stage(stage), m_coalesces(coalesces)
{
    m_stage.setDrop([&model](double x, double y) { model.watermarkEditing().dropEditingMark(x, y); });
    connect(&m_model, &AppModel::editingWatermarkChanged, this,
            &StageFeed::schedule);
    connect(&m_model.watermarkEditing(), &AppModelWatermarkEditing::editorFontPreviewChanged, this,
            &StageFeed::schedule);
    connect(&m_model, &AppModel::snapshotChanged, this, &StageFeed::schedule);
    connect(&m_model, &AppModel::settingsChanged, this, &StageFeed::schedule);
    follow();
}

void StageFeed::schedule()
{
    if (!m_coalesces) {
        follow();
        return;
    }
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before follow(), so a change signalled while it runs schedules another pass
        // instead of being lost.
        m_scheduled = false;
        follow();
    });
}

void StageFeed::follow()
{
    const std::optional<BatchItem> photo = m_model.watermarkEditing().editingWatermarkPreviewItem();
    const std::optional<Watermark> mark = m_model.watermarkEditing().editorStageMark();
    if (!photo || !mark) {
        // An empty path takes the photo off the stage. The cached tokens and their key stay, so
        // the same photo can return without another read.
        m_stage.setPhoto(QString());
        return;
    }
    // The count is part of the key because tokens may depend on the photo's place among the rest:
    // going from 3 photos to 4 reads them again, while moving the mark does not.
    const TokensKey key{photo->sourceURL, m_model.editingWatermark()->photoIndex,
                        m_model.watermarkEditing().editingPhotos().size()};
    if (key != m_tokensKey) {
        m_tokensKey = key;
        m_tokens = m_model.watermarkEditing().editingWatermarkTokens();
    }
    m_stage.setPhoto(photo->sourceURL);
    m_stage.setFraming(m_model.framing().stageFraming(*photo));
    m_stage.setMark(*mark, m_tokens);
}

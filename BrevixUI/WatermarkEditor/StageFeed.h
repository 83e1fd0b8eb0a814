// What feeds the live stage from the app model: the shown photo, the mark as the stage draws it
// (with the font being previewed) and the photo's token values. It follows the edit, the font
// preview and the batch, at most once per turn of the event loop (at once for a proof's stage),
// and reads token values from the photo's file only when the photo or its place among the
// photos changes. A drag's point goes to the model's drop. Main thread.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;
class WatermarkStage;

class StageFeed : public QObject {
    Q_OBJECT

public:
    // Lives as the stage's child.
    StageFeed(AppModel& model, WatermarkStage& stage, bool coalesces);

    // Hands the stage what the model holds now.
    void follow();

private:
    void schedule();

    struct TokensKey
    {
        QString path;
        int index = -1;
        qsizetype count = -1;
        bool operator==(const TokensKey&) const = default;
    };

    AppModel& m_model;
    WatermarkStage& m_stage;
    bool m_coalesces;
    bool m_scheduled = false;
    std::optional<TokensKey> m_tokensKey;
    Watermark::TokenValues m_tokens;
};

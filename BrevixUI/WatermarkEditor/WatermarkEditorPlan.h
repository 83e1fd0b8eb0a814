// What the watermark editor shows, read from the app model once per turn: the top bar's kicker
// ("· " and the name, only while an edit is open and the name is not the title itself), the pictures the mark is tried on (the batch's,
// or the two samples while the batch is empty) with the one shown, whether the live stage has
// what it needs (else the stage's place is the plain mat), and whether the empty-batch notice shows.
#pragma once

#include "BrevixCore/Batch/BatchItem.h"

#include <QList>
#include <QString>

#include <optional>

class AppModel;

struct WatermarkEditorPlan
{
    static constexpr const char* title = "Watermark";
    static constexpr const char* sampleNotice = "Two sample pictures, because the batch is empty";

    bool editing = false;
    QString kicker;
    QList<BatchItem> photos;
    std::optional<int> currentID;
    bool showsStage = false;
    bool showsNotice = false;

    bool operator==(const WatermarkEditorPlan&) const = default;
};

// "· " followed by the name as one plain line: line breaks and tabs from a library or an imported
// preset become spaces. Empty (no kicker) for a name that only repeats the title.
QString watermarkEditorKicker(const QString& name);

WatermarkEditorPlan planWatermarkEditor(const AppModel& model);

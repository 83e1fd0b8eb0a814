/*
 * Builds a labelled choice of ink bound to the mark under edit. A pick is written through the
 * EditedMark binding into the model, and the model's change signal tells the choice to look at its
 * selection again, so the row itself stores no ink. The sizing closures hold the model by
 * reference, so it has to outlive the row.
 */
#include "BrevixUI/WatermarkEditor/ColourRow.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/WatermarkEditor/EditedMark.h"

#include <QHBoxLayout>

#include <cmath>

QList<RailOption<Watermark::Ink>> ColourRow::inkOptions()
{
    using Ink = Watermark::Ink;
    // Each entry ties the ink that is written to the mark to its segment's word and sentence.
    return {
        {Ink::automatic, QStringLiteral("Auto"), QStringLiteral("White or dark, read off each picture's corner")},
        {Ink::white, QStringLiteral("White"), QStringLiteral("Always white")},
        {Ink::dark, QStringLiteral("Dark"), QStringLiteral("Always dark")},
    };
}

ColourRow::ColourRow(AppModel& model, QWidget* parent) : QWidget(parent)
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    auto* word = new RailTextLine(QStringLiteral("Colour"), {}, RailTextLine::Ink::text1, model.defaults(), this);
    // The word's column grows with the text, as the value rows' words do.
    const auto fitWord = [word, &model] {
        word->setFixedWidth(int(std::ceil(wordWidth * TextScale::factor(model.defaults()))));
    };
    // 1 point above and below the track at 100 % (a control row's 32), more as the text grows,
    // so that the track keeps clear of the row under it.
    const auto fitRoom = [line, &model] {
        // At a factor of 1 the room is 1; at 1.5 it is 1 + round(3) = 4.
        const int room = 1 + int(std::round(6 * (TextScale::factor(model.defaults()) - 1)));
        line->setContentsMargins(0, room, 0, room);
    };
    // Both run once directly, so the first layout already has the measures of the current text
    // scale.
    fitWord();
    fitRoom();
    TextScale::follow(word, model.defaults(), fitWord);
    TextScale::follow(this, model.defaults(), fitRoom);
    line->addWidget(word, 0, Qt::AlignVCenter);
    auto* choice = new RailSegmented<Watermark::Ink>(QStringLiteral("Colour"), inkOptions(),
                                                     EditedMark::field(model, &Watermark::ink), true,
                                                     QStringLiteral("controlRest"), false, model.defaults(), this);
    choice->setObjectName(QStringLiteral("editor.watermark.colour"));
    // The stretch of 1 gives the choice the width left beside the fixed word.
    line->addWidget(choice, 1, Qt::AlignVCenter);
    m_choice = choice;
    connect(&model, &AppModel::editingWatermarkChanged, choice,
            &RailSegmentedView::selectionDidChange);
}

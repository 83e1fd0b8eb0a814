/*
 * Two buttons send a quarter turn to the model's watermark editing, and the degrees are rewritten
 * from the edited mark when the model signals a change. The buttons do not touch the text
 * themselves, so the row shows what the model holds, also when the turn changes elsewhere.
 */
#include "BrevixUI/WatermarkEditor/TurnRow.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/WatermarkEditor/EditedMark.h"
#include "BrevixUI/WatermarkEditor/TrailingText.h"
#include "BrevixUI/WatermarkEditor/TurnButton.h"

#include <QHBoxLayout>

// Prints the turn as given, without wrapping it into one circle: 270 gives "270°", 360 gives
// "360°".
QString TurnRow::turnText(int turn)
{
    return QString::asprintf("%lld", static_cast<long long>(turn)) + QStringLiteral("\u00B0");
}

TurnRow::TurnRow(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    // The action captures the model and not the row, so the model must outlive the button.
    m_left = new TurnButton(QStringLiteral("arrow.counterclockwise"), QStringLiteral("Turn left"),
                            [&model] { model.watermarkEditing().turnEditingMark(-90); }, model.defaults(), this);
    m_left->setObjectName(QStringLiteral("editor.watermark.turnLeft"));
    m_right = new TurnButton(QStringLiteral("arrow.clockwise"), QStringLiteral("Turn right"),
                             [&model] { model.watermarkEditing().turnEditingMark(90); }, model.defaults(), this);
    m_right->setObjectName(QStringLiteral("editor.watermark.turnRight"));
    line->addWidget(m_left, 0, Qt::AlignVCenter);
    line->addWidget(m_right, 0, Qt::AlignVCenter);

    // The degrees stand at the trailing end of at least 28.
    RailTextLine::Style style;
    style.monospacedDigits = true;
    const TrailingText turn(turnText(EditedMark::current(model).turn), style, model.defaults(), this);
    // A minimum and not a fixed width, so larger text can widen the box.
    turn.box->setMinimumWidth(textMinimumWidth);
    m_text = turn.line;
    m_text->setObjectName(QStringLiteral("editor.watermark.turn"));
    line->addWidget(turn.box, 0, Qt::AlignVCenter);

    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_model, &AppModel::editingWatermarkChanged, this, &TurnRow::follow);
    follow();
}

// The accessible name was set explicitly, so it does not follow the text by itself and has to be
// renewed with it.
void TurnRow::follow()
{
    const QString text = turnText(EditedMark::current(m_model).turn);
    m_text->setText(text);
    m_text->setAccessibleName(text);
}

// What the rail's Outputs group shows, worked out from the batch settings and the selected output
// id alone: the rows with the actions each offers, the "Save into" choices, and the example of
// the name one output's file gets. Also the edits the group makes to the list, each found by id
// again when it runs, so an edit of an output that has gone in the meantime writes nothing.
// Pure functions on values.
#pragma once

#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/Delivery.h"
#include "BrevixCore/Settings/OutputSpec.h"
#include "BrevixUI/SettingsRail/RailBinding.h"

#include <QList>
#include <QString>

#include <optional>

namespace OutputsPlan {

// The picture every example name is made for; only its name counts, no file is touched.
inline const QString sampleSource = QStringLiteral("/tmp/hero-shot.png");

struct Row
{
    OutputSpec output;
    bool isSelected = false;
    bool canDelete = false;
    bool canMoveUp = false;
    bool canMoveDown = false;

    bool operator==(const Row&) const = default;
};

// One per output in list order; the selected one is the output `OutputRows::find` resolves.
// Removal from two outputs up; moves only where there is a place to go.
QList<Row> rows(const CompressionSettings& settings, const std::optional<QString>& selectedID);

// The delivery the selected output makes: its own when it is on, else the first delivery; none
// when no output is on. Without outputs, the batch's one delivery.
std::optional<Delivery> selectedDelivery(const CompressionSettings& settings,
                                         const std::optional<QString>& selectedID);

// The naming rule the save uses: with outputs a suffix rule gives way to each output's ending.
NamingRule savedRule(const CompressionSettings& settings);

// The file name the sample gets from the selected output, as the save writes it, in two parts:
// "hero-shot" and "-web.jpg", or, with a folder each, "" and "Web/hero-shot.jpg". Both empty
// when no output is on.
struct Example
{
    QString plain;
    QString strong;

    bool operator==(const Example&) const = default;
};
Example outputExample(const CompressionSettings& settings, const std::optional<QString>& selectedID);

QList<RailOption<SaveLayout>> saveIntoOptions();
// The words the design-contract probe reports for the choice.
QString saveIntoProbeText(SaveLayout layout);

enum class Field { name, ending };
// The field of the output with the id; empty when it is gone.
QString fieldText(const QList<OutputSpec>& outputs, const QString& id, Field field);
// Writes the field of the output with the id; false, and nothing changed, when it is gone.
bool setFieldText(QList<OutputSpec>& outputs, const QString& id, Field field, const QString& text);
// Switches the output with the id on or off; false when it is gone.
bool toggle(QList<OutputSpec>& outputs, const QString& id);

}

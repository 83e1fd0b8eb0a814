/*
 * Derives the Outputs group's rows and example from the settings, and makes its edits on a list
 * the caller passes in. The example starts from the selected output's delivery, names the sample
 * with the rule from savedRule(), and splits the result for display. The edits report whether they
 * found their output, so the caller knows if there is anything to apply.
 */
#include "BrevixUI/Rail/OutputsPlan.h"

#include "BrevixCore/Naming/Naming.h"
#include "BrevixCore/Settings/OutputRows.h"

namespace OutputsPlan {

namespace {

// Gives the first output with the id, or null. The pointer leads into the list itself and holds
// only until the list is next changed in length or replaced.
OutputSpec* outputWithID(QList<OutputSpec>& outputs, const QString& id)
{
    for (OutputSpec& output : outputs)
        if (output.id == id)
            return &output;
    return nullptr;
}

}

QList<Row> rows(const CompressionSettings& settings, const std::optional<QString>& selectedID)
{
    const std::optional<OutputSpec> selected = OutputRows::find(selectedID, settings);
    const qsizetype count = settings.outputs.size();
    QList<Row> rows;
    for (qsizetype i = 0; i < count; ++i) {
        const OutputSpec& output = settings.outputs[i];
        // With three outputs the first cannot move up and the last cannot move down; a single
        // output can neither move nor be removed.
        rows.append(Row{output, selected && selected->id == output.id, count >= 2, i >= 1, i < count - 1});
    }
    return rows;
}

std::optional<Delivery> selectedDelivery(const CompressionSettings& settings, const std::optional<QString>& selectedID)
{
    const QList<Delivery> deliveries = Delivery::all(settings);
    if (deliveries.isEmpty())
        return std::nullopt;
    const std::optional<OutputSpec> selected = OutputRows::find(selectedID, settings);
    if (selected) {
        // Deliveries are the outputs that are on, in list order; their ids may have been made
        // safe, so the selected one is found by its place among them.
        qsizetype place = 0;
        // Only outputs that are on advance the place. With A on, B off and C on, selecting C skips
        // B and gives place 1, the second delivery. Selecting B never matches, since it is skipped
        // before the ids are compared, and the first delivery is used.
        for (const OutputSpec& output : settings.outputs) {
            if (!output.isOn)
                continue;
            if (output.id == selected->id)
                return deliveries.value(place, deliveries.first());
            ++place;
        }
    }
    return deliveries.first();
}

NamingRule savedRule(const CompressionSettings& settings)
{
    return settings.hasOutputs() ? OutputRows::forOutputs(settings.naming) : settings.naming;
}

Example outputExample(const CompressionSettings& settings, const std::optional<QString>& selectedID)
{
    const std::optional<Delivery> delivery = selectedDelivery(settings, selectedID);
    if (!delivery)
        return {};
    // For an ending of "-web" and JPEG this is "hero-shot-web.jpg".
    const QString name = Naming::displayName(sampleSource, savedRule(settings), std::nullopt, *delivery);
    if (delivery->folderName)
        return {QString(), name};
    // The stem comes first and the ending after it, so the stem is the name without its tail.
    const QString stem = Naming::safeFileName(Naming::outputBaseName(savedRule(settings), sampleSource, std::nullopt));
    // Cuts by length: the stem "hero-shot" has 9 characters, so the rest is "-web.jpg". This needs
    // the stem to come from the same rule and the same clean-up as the full name, or the cut would
    // land in the wrong place.
    return {stem, name.mid(stem.size())};
}

QList<RailOption<SaveLayout>> saveIntoOptions()
{
    return {
        {SaveLayout::oneFolder, QStringLiteral("One folder"), QStringLiteral("Every output together, told apart by its suffix")},
        {SaveLayout::folderEach, QStringLiteral("A folder each"),
         QStringLiteral("A folder per output, each named after the output")},
    };
}

// Keeps its own words, so a new label in saveIntoOptions() does not change what the probe reports.
QString saveIntoProbeText(SaveLayout layout)
{
    return layout == SaveLayout::folderEach ? QStringLiteral("A folder each") : QStringLiteral("One folder");
}

// An empty result can also mean the output is there with an empty field.
QString fieldText(const QList<OutputSpec>& outputs, const QString& id, Field field)
{
    for (const OutputSpec& output : outputs)
        if (output.id == id)
            return field == Field::name ? output.name : output.suffix;
    return {};
}

// Both branches name a member of the output, so the assignment writes to whichever one was picked.
// The result is true even when the text was the same already.
bool setFieldText(QList<OutputSpec>& outputs, const QString& id, Field field, const QString& text)
{
    OutputSpec* output = outputWithID(outputs, id);
    if (!output)
        return false;
    (field == Field::name ? output->name : output->suffix) = text;
    return true;
}

// Does not stop the last active output from being switched off; selectedDelivery() then has
// nothing to give and the example goes empty.
bool toggle(QList<OutputSpec>& outputs, const QString& id)
{
    OutputSpec* output = outputWithID(outputs, id);
    if (!output)
        return false;
    output->isOn = !output->isOn;
    return true;
}

}

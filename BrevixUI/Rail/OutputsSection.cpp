/*
 * Shows the batch's outputs as rows with one shared pair of fields for the selected one, and
 * writes every edit back to the model. An action copies the settings, changes the copy and applies
 * it; the model's signals then request a refresh, and syncNow() redraws from the model. Rows are
 * kept by output id across refreshes. The selection lives in the model's output rows, apart from
 * the settings, so adding or removing an output updates both, the settings first.
 */
#include "BrevixUI/Rail/OutputsSection.h"

#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/RailControls/OutputRow.h"
#include "BrevixUI/RailControls/RailControlRow.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/RailControls/RowPadding.h"
#include "BrevixUI/SettingsRail/RailButtonBase.h"
#include "BrevixUI/SettingsRail/RailHint.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/Rail/RailSource.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString saveProbeTag = QStringLiteral("rail.outputs.save");

// "Add an output": its words centred across the rail's width, 32 high, and all of it takes the
// click, also where no words are drawn.
class AddOutputButton : public RailButtonBase {
public:
    static constexpr int buttonHeight = 32;
    static constexpr double titleSize = 13;

    AddOutputButton(std::function<void()> action, DefaultsStore& store, QWidget* parent)
        : RailButtonBase(std::move(action), store, parent)
    {
        setText(QStringLiteral("Add an output"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
    }

    // The width is rounded up so that a fractional text width is not cut short.
    QSize sizeHint() const override
    {
        return {int(std::ceil(titleFont().advance(text()))), buttonHeight};
    }
    // A minimum width of 0 lets the rail be narrower than the words without the button forcing it
    // wider.
    QSize minimumSizeHint() const override { return {0, buttonHeight}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemedColor colors = DesignEnvironment::values(this).colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ControlPaint::textLine(painter, titleFont(), rect(), text(), colors(QStringLiteral("text2")), true);
        if (hasFocus())
            ControlPaint::focusRing(painter, rect(), 8, colors.accent());
    }
    // The hinted width depends on the scaled font, so the layout must ask for it again before a
    // repaint is of use.
    void textScaleDidChange() override
    {
        updateGeometry();
        update();
    }

private:
    // Made anew on each call, so measuring and painting use the same font after the text scale
    // changes.
    UIFont titleFont() const { return TextScale::appFont(titleSize, Tokens::FontWeight::medium, false, store()); }
};

}

OutputsSection::OutputsSection(AppModel& model, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_model(model), m_store(store)
{
    MainThread::require(railSource);
    setObjectName(QStringLiteral("rail.outputs"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // The switch only tells the model. Showing or hiding the part below waits for the model's
    // answer in syncNow().
    m_switch = new SettingsSwitch(QStringLiteral("Several files each"), model.settings().hasOutputs(), [this](bool on) {
        MainThread::require(railSource);
        m_model.outputRows().setSeveralOutputs(on);
    });
    stack->addWidget(new RailControlRow(QStringLiteral("Several files each"), std::nullopt, false, m_switch, store, this));

    m_outputsPart = new QWidget(this);
    auto* part = new QVBoxLayout(m_outputsPart);
    part->setContentsMargins(0, 0, 0, 0);
    part->setSpacing(0);
    auto* rowHolder = new QWidget(m_outputsPart);
    m_rowStack = new QVBoxLayout(rowHolder);
    m_rowStack->setContentsMargins(0, 0, 0, 0);
    m_rowStack->setSpacing(0);
    part->addWidget(rowHolder);

    // Makes the binding for one of the two fields. It looks up m_fieldID when it reads or writes,
    // not when it is made, so the same two fields serve whichever output is selected. The field is
    // captured by value because the parameter is gone once the binding is returned.
    const auto binding = [this](OutputsPlan::Field field) {
        return RailBinding<QString>{
            [this, field] { return OutputsPlan::fieldText(m_model.settings().outputs, m_fieldID, field); },
            [this, field](const QString& text) { writeField(field, text); }};
    };
    part->addWidget(RowPadding::above(new RailControlRow(QStringLiteral("Name"), std::nullopt, false, nullptr, store), nameGap,
                           m_outputsPart));
    m_name = new RailField(QStringLiteral("Output name"), QStringLiteral("Web"), binding(OutputsPlan::Field::name),
                           std::nullopt, store, m_outputsPart);
    part->addWidget(m_name);
    part->addWidget(new RailControlRow(QStringLiteral("Ending"), std::nullopt, false, nullptr, store, m_outputsPart));
    m_ending = new RailField(QStringLiteral("Output ending"), QStringLiteral("-web"),
                             binding(OutputsPlan::Field::ending), std::nullopt, store, m_outputsPart);
    part->addWidget(m_ending);

    m_add = new AddOutputButton([this] { addOutput(); }, store, nullptr);
    part->addWidget(RowPadding::above(m_add, addGap, m_outputsPart));

    part->addWidget(RowPadding::above(new RailControlRow(QStringLiteral("Save into"), std::nullopt, false, nullptr, store),
                           saveIntoGap, m_outputsPart));
    m_saveInto = new RailSegmented<SaveLayout>(
        QStringLiteral("Save into"), OutputsPlan::saveIntoOptions(),
        RailBinding<SaveLayout>{[this] { return m_model.settings().saveInto; },
                                [this](const SaveLayout& layout) { setSaveInto(layout); }},
        true, QStringLiteral("controlRest"), false, store, m_outputsPart);
    part->addWidget(m_saveInto);

    m_example = new RailHint(QString(), std::nullopt, store, m_outputsPart);
    part->addWidget(m_example);
    stack->addWidget(m_outputsPart);

    m_refresh = new PlanRefresh(this, [this] { syncNow(); });
    // Adding an output changes both the settings and the selection; the two signals share one
    // refresh, so the section redraws once.
    const auto later = [this] { m_refresh->request(); };
    connect(&model, &AppModel::settingsChanged, this, later);
    connect(&model.outputRows(), &AppModelOutputRows::selectedOutputIDChanged, this, later);
    // Fills the rows, fields and example for the first time, so it has to follow the creation of
    // all of them.
    syncNow();
}

// The hash of widgets has no order of its own, so m_rowOrder supplies the order on screen.
QList<OutputRow*> OutputsSection::rows() const
{
    QList<OutputRow*> rows;
    for (const QString& id : m_rowOrder)
        rows.append(m_rows.value(id).data());
    return rows;
}

void OutputsSection::syncNow()
{
    MainThread::require(railSource);
    const CompressionSettings& settings = m_model.settings();
    const std::optional<QString> selectedID = m_model.outputRows().selectedOutputID();
    m_switch->setOn(settings.hasOutputs());
    m_outputsPart->setVisible(settings.hasOutputs());
    syncRows(OutputsPlan::rows(settings, selectedID));

    const std::optional<OutputSpec> selected = OutputRows::find(selectedID, settings);
    // Must be set before the two fields are told to read again, or they would show the text of the
    // output selected before. With no output selected the id is empty.
    m_fieldID = selected ? selected->id : QString();
    m_name->textDidChange();
    m_ending->textDidChange();

    m_saveInto->selectionDidChange();
    // The tag carries the layout in words, so it is renewed with each refresh to match the choice.
    ContractProbe::tag(m_saveInto, saveProbeTag, OutputsPlan::saveIntoProbeText(settings.saveInto));
    const OutputsPlan::Example example = OutputsPlan::outputExample(settings, selectedID);
    m_example->setHint(example.plain, example.strong);
}

// Brings the row widgets in line with the plan. Each planned id takes its widget out of m_rows and
// updates it, or gets a new one; what is left in m_rows afterwards belongs to outputs that are
// gone.
void OutputsSection::syncRows(const QList<OutputsPlan::Row>& plan)
{
    QHash<QString, QPointer<OutputRow>> kept;
    QStringList order;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const OutputsPlan::Row& row = plan[i];
        const QString id = row.output.id;
        // Built again on each refresh. Select, toggle and remove hold the output's id, while the
        // moves hold its position in this plan, which is right only until the list changes. The
        // second row's move up, for example, is move(1, 0).
        OutputRow::Actions actions;
        actions.onSelect = [this, id] { select(id); };
        actions.onToggle = [this, id] { toggle(id); };
        if (row.canDelete)
            actions.onDelete = [this, id] { remove(id); };
        if (row.canMoveUp)
            actions.onMoveUp = [this, i] { move(i, i - 1); };
        if (row.canMoveDown)
            actions.onMoveDown = [this, i] { move(i, i + 1); };
        // The pointer is null for a new id, and also if the widget was destroyed elsewhere; either
        // way a new row is made below.
        QPointer<OutputRow> widget = m_rows.take(id);
        // A list read from elsewhere may repeat an id; each row still gets a widget of its own.
        if (widget && kept.contains(id))
            widget = nullptr;
        if (widget)
            widget->setState(row.output, row.isSelected, std::move(actions));
        else
            widget = new OutputRow(row.output, row.isSelected, std::move(actions), m_store, nullptr);
        if (!kept.contains(id))
            kept.insert(id, widget);
        order.append(id);
    }
    // Deletes at once. The row's own action may have caused the change, so model signals must keep
    // going through m_refresh: a direct syncNow() would destroy the row while its handler is still
    // running.
    for (const QPointer<OutputRow>& gone : std::as_const(m_rows))
        delete gone.data();
    m_rows = kept;
    // Typing a name or switching an output leaves the ids as they were, so the layout is not
    // touched. When it is rebuilt, takeAt hands over the layout item, which must be deleted here,
    // and addWidget gives rows created without a parent their place in the holder.
    if (order != m_rowOrder) {
        // Keeps the widgets: only their places change.
        while (m_rowStack->count() > 0)
            delete m_rowStack->takeAt(0);
        for (const QString& id : order)
            if (OutputRow* widget = m_rows.value(id))
                m_rowStack->addWidget(widget);
        m_rowOrder = order;
        // The holder's new size is told at once, not only when its layout next runs: the group
        // above may measure before that (a proof renders without an event-loop turn).
        m_rowStack->parentWidget()->updateGeometry();
    }
}

// Applies nothing when the output has gone by the time the text arrives.
void OutputsSection::writeField(OutputsPlan::Field field, const QString& text)
{
    MainThread::require(railSource);
    CompressionSettings settings = m_model.settings();
    if (OutputsPlan::setFieldText(settings.outputs, m_fieldID, field, text))
        m_model.applySettings(settings);
}

// The selection is not part of the settings, so nothing is applied; the redraw comes from the
// selection's own signal.
void OutputsSection::select(const QString& id)
{
    MainThread::require(railSource);
    m_model.outputRows().setSelectedOutputID(id);
}

void OutputsSection::toggle(const QString& id)
{
    MainThread::require(railSource);
    CompressionSettings settings = m_model.settings();
    if (OutputsPlan::toggle(settings.outputs, id))
        m_model.applySettings(settings);
}

// OutputRows::remove returns the new list together with the selection that goes with it, worked
// out from the list and selection before the removal.
void OutputsSection::remove(const QString& id)
{
    MainThread::require(railSource);
    CompressionSettings settings = m_model.settings();
    auto [outputs, selection] = OutputRows::remove(id, settings.outputs, m_model.outputRows().selectedOutputID());
    if (outputs == settings.outputs)
        return; // gone already, or the last one
    settings.outputs = std::move(outputs);
    // The list goes first, so the new selection is set against settings that no longer hold the
    // removed output.
    m_model.applySettings(settings);
    m_model.outputRows().setSelectedOutputID(std::move(selection));
}

// Takes positions, not ids. The selection needs no change, since it is an id and follows its
// output to the new place. A move that leaves the list equal is dropped without telling the model.
void OutputsSection::move(qsizetype from, qsizetype to)
{
    MainThread::require(railSource);
    CompressionSettings settings = m_model.settings();
    QList<OutputSpec> moved = OutputRows::move(from, to, settings.outputs);
    if (moved == settings.outputs)
        return;
    settings.outputs = std::move(moved);
    m_model.applySettings(settings);
}

void OutputsSection::addOutput()
{
    MainThread::require(railSource);
    CompressionSettings settings = m_model.settings();
    // With several outputs turned off there is no list to extend; starting one is the switch's
    // task.
    if (!settings.hasOutputs())
        return;
    const OutputSpec added = OutputRows::next(settings.outputs);
    settings.outputs.append(added);
    m_model.applySettings(settings);
    // Selected only after the settings are applied, so the id can already be found in the list,
    // and the fields then show the new output ready for editing.
    m_model.outputRows().setSelectedOutputID(added.id);
}

// Changes the layout for the batch as a whole; the example follows on the next refresh, with a
// folder in front of the name or an ending after it.
void OutputsSection::setSaveInto(SaveLayout layout)
{
    MainThread::require(railSource);
    CompressionSettings settings = m_model.settings();
    settings.saveInto = layout;
    m_model.applySettings(settings);
}

/*
 * Keeps no copy of the settings: each control reads the window's state through a getter and hands
 * its change to editView or editSettings, which pass a whole new CompressionSettings to the
 * window. Each build method makes its section once and appends to m_shows a function that copies
 * the current state into that section's controls. The constructor runs none of these functions, so
 * refresh must be called once after construction, and again whenever the settings or the edited
 * output change. The output rows are the exception to controls made once: refreshOutputs adds,
 * moves and drops them to match the list.
 */
#include "BrevixUI/PresetEditor/PresetEditorSections.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/PresetEditor/PresetBlock.h"
#include "BrevixUI/PresetEditor/PresetEditorWindow.h"
#include "BrevixUI/PresetEditor/PresetRow.h"
#include "BrevixUI/PresetEditor/PresetText.h"
#include "BrevixUI/Rail/FileNamePlan.h"
#include "BrevixUI/Rail/FormatQualityPlan.h"
#include "BrevixUI/Rail/LongEdgeScale.h"
#include "BrevixUI/RailControls/OutputRow.h"
#include "BrevixUI/RailControls/RailControlRow.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/RailControls/RailShapePills.h"
#include "BrevixUI/RailControls/RailSlider.h"
#include "BrevixUI/SettingsRail/RailHint.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/SettingsRail/RailValue.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixCore/Settings/OutputRows.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Text/ByteCountFormatter.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The widget has no parent yet; it gets one when it is added to a layout that is installed on a
// widget. The top margin is the gap to whatever stands above, and it disappears together with the
// box when the box is hidden.
QWidget* sectionStack(int top = 0)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, top, 0, 0);
    layout->setSpacing(0);
    return widget;
}

// The box must already have a layout, as those from sectionStack do; the layout then makes the
// child a child of the box, which deletes it.
void addToBox(QWidget* box, QWidget* child)
{
    box->layout()->addWidget(child);
}

// Rounds instead of cutting off: 0.29 * 100 comes out as 28.999999999999996 in floating point,
// which a plain cast would show as 28 and lround shows as 29.
QString qualityNumber(double quality)
{
    return QString::number(int(std::lround(quality * 100)));
}

// "Add an output": the words in 13 medium "text2" centred in a full-width 32-high button.
class AddOutputButton : public QAbstractButton {
public:
    AddOutputButton(DefaultsStore& store) : m_store(store)
    {
        setText(QStringLiteral("Add an output"));
        setFixedHeight(32);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        // Tab reaches the button but a click does not move the focus to it, so clicking brings up
        // no focus ring.
        setFocusPolicy(Qt::TabFocus);
        Tip::attach(this, TipContent::exempt(QStringLiteral("the button says what it does, in words")), store);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const ThemedColor colours = DesignEnvironment::values(this).colors();
        painter.setPen(colours(QStringLiteral("text2")));
        const UIFont font = TextScale::appFont(13, Tokens::FontWeight::medium, false, m_store);
        const double x = (width() - font.advance(text())) / 2;
        // Text is drawn from its baseline, so the ascent is added to the top edge of the centred
        // line: with a height of 16 and an ascent of 12, the top is (32 - 16) / 2 = 8 and the
        // baseline is at 20.
        font.draw(painter, QPointF(x, (height() - font.height()) / 2 + font.ascent()), text());
        if (hasFocus())
            ControlPaintFocus(painter, colours.accent());
    }

private:
    // The 2-wide pen is centred on its path, so moving the path in by 1 on each side keeps the
    // whole stroke within the button instead of clipping its outer half.
    void ControlPaintFocus(QPainter& painter, const QColor& ink)
    {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ink, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }

    DefaultsStore& m_store;
};

}

// The order of the build calls is also the order in which refresh updates the sections, since each
// call appends its own function to m_shows.
PresetEditorSections::PresetEditorSections(PresetEditorWindow& window, DefaultsStore& store, QObject* parent)
    : QObject(parent), m_window(window), m_store(store)
{
    m_outputs = buildOutputs();
    m_format = buildFormat();
    m_size = buildSize();
    m_fileName = buildFileName();
}

// Returns a copy: changing it has no effect on the preset until it is written back, which is what
// editView does.
CompressionSettings PresetEditorSections::editingView() const
{
    return OutputRows::selected(m_window.editingOutputID(), m_window.settings());
}

// Looks up the current output's id in the opening settings. An output added since then is not
// among them, so the home values then depend on what OutputRows::selected gives for an id it does
// not find.
CompressionSettings PresetEditorSections::openedView() const
{
    return OutputRows::selected(m_window.editingOutputID(), m_window.opened());
}

// Text added to a name changes it, so a style that shows the affix field warns only while that
// text is empty. The other styles warn whatever their texts hold: Original keeps the name, and
// Find & replace leaves it alone when nothing matches, as with "IMG_" in "DSC_1.png".
bool PresetEditorSections::warnsAboutWatchFolders(const NamingRule& rule)
{
    if (FileNamePlan::showsAffix(rule.style))
        return rule.affix.isEmpty();
    return true;
}

// Takes the edited output's view out of a copy of the settings, changes it, merges it back and
// hands over the whole result. The change runs once, before this returns, so it may capture locals
// by reference. The window ignores settings equal to its own, so a change that alters nothing
// sends no signal.
void PresetEditorSections::editView(const std::function<void(CompressionSettings&)>& change)
{
    CompressionSettings settings = m_window.settings();
    CompressionSettings view = OutputRows::selected(m_window.editingOutputID(), settings);
    change(view);
    OutputRows::update(view, m_window.editingOutputID(), settings);
    m_window.setSettings(settings);
}

// Works on the stored field and not on the slider's position, so no rounding to a step or scale
// comes in between: a quality opened at 0.837 goes back to exactly 0.837. The comparison with ==
// is sound because home is a plain copy of the opened value, not a calculated one.
template<typename Value>
void PresetEditorSections::goHomeExactly(RailSlider* slider, Value CompressionSettings::*field)
{
    slider->setExactHome({[this, field] { return editingView().*field == openedView().*field; },
                          [this, field] {
                              const Value home = openedView().*field;
                              editView([field, home](CompressionSettings& view) { view.*field = home; });
                          }});
}

// For what belongs to the preset as a whole, the naming rule and the list of outputs; a field of
// the selected output must go through editView instead.
void PresetEditorSections::editSettings(const std::function<void(CompressionSettings&)>& change)
{
    CompressionSettings settings = m_window.settings();
    change(settings);
    m_window.setSettings(settings);
}

// Reads the layout and not m_rows, because a hash has no order and callers get the rows from top
// to bottom.
const QList<OutputRow*> PresetEditorSections::outputRows() const
{
    QList<OutputRow*> rows;
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        if (auto* row = qobject_cast<OutputRow*>(m_rowsLayout->itemAt(i)->widget()))
            rows.append(row);
    }
    return rows;
}

QWidget* PresetEditorSections::buildOutputs()
{
    QWidget* content = sectionStack();
    auto* rows = new QWidget(content);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    addToBox(content, rows);
    QWidget* buttonBox = sectionStack(8);
    m_addOutput = new AddOutputButton(m_store);
    addToBox(buttonBox, m_addOutput);
    addToBox(content, buttonBox);
    // The output is added before it is selected, so that whoever hears of the new selection
    // already finds its id in the settings.
    connect(m_addOutput, &QAbstractButton::clicked, this, [this] {
        const OutputSpec added = OutputRows::next(m_window.settings().outputs);
        editSettings([&added](CompressionSettings& s) { s.outputs.append(added); });
        m_window.setEditingOutputID(added.id);
    });
    addToBox(content, new RailHint(QStringLiteral("Format, quality and size below describe the selected output."), std::nullopt,
                              m_store));
    auto* block = new PresetBlock(QStringLiteral("Outputs"), std::nullopt, false, nullptr, content, m_store);
    // Hides the whole block, Add button included, while the preset has no outputs; the rows are
    // brought up to date even then, so old ones do not linger.
    m_shows.append([this, block] {
        block->setVisible(m_window.settings().hasOutputs());
        refreshOutputs();
    });
    return block;
}

// Matches rows to outputs by id, so a row survives edits and moves. With rows A, B, C and a list
// of A, C: A stays at 0, C is found at 2 and moved to 1, and B, never taken out of m_rows, is
// removed at the end.
void PresetEditorSections::refreshOutputs()
{
    const QList<OutputSpec>& outputs = m_window.settings().outputs;
    // Rows are compared with the output found here and not with the window's id directly, so the
    // mark follows whatever OutputRows::find settles on.
    const std::optional<OutputSpec> selected = OutputRows::find(m_window.editingOutputID(), m_window.settings());
    QHash<QString, OutputRow*> kept;
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        const OutputSpec& output = outputs[i];
        const QString id = output.id;
        OutputRow::Actions actions;
        actions.onSelect = [this, id] { m_window.setEditingOutputID(id); };
        // Toggling and moving go by index, which holds only for the present order. That is why
        // each refresh gives every row new actions, kept rows too; a refresh must follow any
        // change to the list.
        actions.onToggle = [this, i] { editSettings([i](CompressionSettings& s) { s.outputs[i].isOn = !s.outputs[i].isOn; }); };
        // With a single output onDelete stays unset, so the last one cannot be deleted from its
        // row.
        if (outputs.size() >= 2) {
            actions.onDelete = [this, id] {
                // The remaining rows and the next selection are worked out together from the state
                // before the deletion; the list is then stored first, so the new selection refers
                // to a list already in place.
                const auto [rows, selection] =
                    OutputRows::remove(id, m_window.settings().outputs, m_window.editingOutputID());
                editSettings([&rows](CompressionSettings& s) { s.outputs = rows; });
                m_window.setEditingOutputID(selection);
            };
        }
        if (i > 0)
            actions.onMoveUp = [this, i] {
                editSettings([i](CompressionSettings& s) { s.outputs = OutputRows::move(i, i - 1, s.outputs); });
            };
        if (i < outputs.size() - 1)
            actions.onMoveDown = [this, i] {
                editSettings([i](CompressionSettings& s) { s.outputs = OutputRows::move(i, i + 1, s.outputs); });
            };
        const bool isSelected = selected && selected->id == id;
        // Taking the row out of m_rows marks it as still in use: what is left there after the loop
        // has no output any more.
        OutputRow* row = m_rows.take(id);
        if (row)
            row->setState(output, isSelected, actions);
        else
            row = new OutputRow(output, isSelected, actions, m_store);
        kept.insert(id, row);
        // In list order: a row already in place stays where it is.
        if (m_rowsLayout->indexOf(row) != i) {
            // Positions before i are already right, so a misplaced row sits further down, or is
            // new and not in the layout at all. Taking it out therefore does not shift position i.
            m_rowsLayout->removeWidget(row);
            m_rowsLayout->insertWidget(int(i), row);
        }
    }
    // Rows of outputs that are gone.
    for (OutputRow* gone : std::as_const(m_rows)) {
        // Leaving the layout at once keeps the row out of outputRows; the deletion waits for the
        // event loop, so a row whose own button led here is not destroyed in the middle of its
        // click.
        m_rowsLayout->removeWidget(gone);
        gone->deleteLater();
    }
    m_rows = kept;
}

QWidget* PresetEditorSections::buildFormat()
{
    QWidget* content = sectionStack();
    auto* format = new RailSegmented<OutputFormat>(
        QStringLiteral("Format"), FormatQualityPlan::formatOptions(),
        {[this] { return editingView().format; },
         [this](const OutputFormat& chosen) { editView([chosen](CompressionSettings& v) { v.format = chosen; }); }},
        true, QStringLiteral("controlRest"), false, m_store);
    addToBox(content, format);

    m_qualityValue = new RailValue(QString(), std::nullopt, m_store);
    addToBox(content, new RailControlRow(QStringLiteral("Quality"),
                                    ControlHelp{QStringLiteral("More detail, more bytes"),
                                                QStringLiteral("More detail, more bytes. PNG ignores this."),
                                                QStringLiteral("quality")},
                                    false, m_qualityValue, m_store));
    m_quality = new RailSlider(
        QStringLiteral("Quality"), QString(),
        {[this] { return editingView().quality; },
         [this](const double& quality) { editView([quality](CompressionSettings& v) { v.quality = quality; }); }},
        FormatQualityPlan::qualityLower, FormatQualityPlan::qualityUpper, FormatQualityPlan::qualityStep, nullptr,
        std::nullopt, m_store);
    goHomeExactly(m_quality, &CompressionSettings::quality);
    // The slider owns the effect once it is set, so the pointer captured below is good for as long
    // as the slider lives.
    auto* dim = new QGraphicsOpacityEffect(m_quality);
    m_quality->setGraphicsEffect(dim);
    addToBox(content, m_quality);

    auto* fit = new QWidget;
    auto* fitLayout = new QHBoxLayout(fit);
    fitLayout->setContentsMargins(0, 0, 0, 0);
    fitLayout->setSpacing(12);
    m_targetValue = new RailValue(QString(), std::nullopt, m_store, fit);
    // Zero stands for no target. With a stored 2,500,000, switching off stores 0 and switching on
    // again stores fitTarget, 1,000,000; the earlier number does not come back.
    auto* fitSwitch = new SettingsSwitch(QStringLiteral("Fit under a size"), false, [this](bool on) {
        editView([on](CompressionSettings& v) { v.targetBytes = on ? fitTarget : 0; });
    });
    fitLayout->addWidget(m_targetValue, 0, Qt::AlignVCenter);
    fitLayout->addWidget(fitSwitch, 0, Qt::AlignVCenter);
    addToBox(content, new PresetRow(QStringLiteral("Fit under a size"),
                               QStringLiteral("Drops quality only as far as it must to hit the number."), fit, m_store));

    m_shows.append([this, format, dim, fitSwitch] {
        const CompressionSettings view = editingView();
        format->selectionDidChange();
        m_qualityValue->setValue(qualityNumber(view.quality), view.qualityLabel());
        m_quality->valueDidChange();
        m_quality->setSpoken(qualityNumber(view.quality) + QStringLiteral(", ") + view.qualityLabel());
        const bool png = view.format == OutputFormat::png;
        // PNG only disables and dims the slider. The stored quality is untouched, so it is there
        // again when another format is chosen.
        m_quality->setEnabled(!png);
        dim->setOpacity(png ? 0.4 : 1.0);
        // A stored target other than the switch's own is shown and kept until the switch moves.
        m_targetValue->setVisible(view.targetBytes >= 1);
        if (view.targetBytes >= 1)
            m_targetValue->setValue(ByteCountFormatter::fileString(view.targetBytes), std::nullopt);
        fitSwitch->setOn(view.targetBytes > 0);
    });
    return new PresetBlock(QStringLiteral("Format and quality"), std::nullopt, false, nullptr, content, m_store);
}

// The long-edge slider and the exact-size hint exclude each other: the automatic shape shows the
// slider, any other shape shows the hint if it has a label for it.
QWidget* PresetEditorSections::buildSize()
{
    QWidget* content = sectionStack();
    auto* pills = new RailShapePills(
        {[this] { return editingView().sizeShape(); },
         [this](const SizeShape& shape) { editView([shape](CompressionSettings& v) { v.apply(shape); }); }},
        m_store);
    addToBox(content, pills);
    m_exactSize = new RailHint(QString(), std::nullopt, m_store);
    addToBox(content, m_exactSize);

    m_longEdgeBox = sectionStack(12);
    auto* edgeValue = new RailValue(QString(), std::nullopt, m_store);
    addToBox(m_longEdgeBox, new RailControlRow(QStringLiteral("Limit long edge"),
                                          ControlHelp{QStringLiteral("The longest side, in pixels"),
                                                      QStringLiteral("The longest side, in pixels"),
                                                      QStringLiteral("size-and-crop")},
                                          false, edgeValue, m_store));
    m_longEdge = new RailSlider(
        QStringLiteral("Limit long edge"), QString(),
        {[this] { return LongEdgeScale::position(editingView().maxLongEdge); },
         [this](const double& position) {
             const int edge = LongEdgeScale::longEdge(position);
             editView([edge](CompressionSettings& v) { v.maxLongEdge = edge; });
         }},
        0, 1, std::nullopt, nullptr, std::nullopt, m_store);
    goHomeExactly(m_longEdge, &CompressionSettings::maxLongEdge);
    // The keys step the long edge itself, 10 px a step.
    m_longEdge->setKeySteps([this](int steps) {
        // No value from keyed means there is no step to take, and the settings stay as they are.
        if (const std::optional<int> edge = LongEdgeScale::keyed(editingView().maxLongEdge, steps))
            editView([edge](CompressionSettings& v) { v.maxLongEdge = *edge; });
    });
    addToBox(m_longEdgeBox, m_longEdge);
    addToBox(content, m_longEdgeBox);

    m_shows.append([this, pills, edgeValue] {
        const CompressionSettings view = editingView();
        pills->selectionDidChange();
        const bool isAuto = view.sizeShape() == SizeShape::automatic;
        const std::optional<QString> exact = view.exactSizeLabel();
        m_exactSize->setVisible(!isAuto && exact.has_value());
        // Without a label the hint keeps its old text, which does not show because the line above
        // has just hidden it.
        if (exact)
            m_exactSize->setHint(*exact, std::nullopt);
        m_longEdgeBox->setVisible(isAuto);
        const QString edge = LongEdgeScale::text(view.maxLongEdge);
        edgeValue->setValue(edge, std::nullopt);
        m_longEdge->setSpoken(edge);
        m_longEdge->valueDidChange();
    });
    return new PresetBlock(QStringLiteral("Size"), std::nullopt, false, nullptr, content, m_store);
}

// Naming is shared by all outputs, so everything here reads the window's settings directly and
// writes through editSettings, not through the editing view.
QWidget* PresetEditorSections::buildFileName()
{
    QWidget* content = sectionStack();
    using Style = NamingRule::Style;
    const QList<RailOption<Style>> styles = {
        {Style::original, QStringLiteral("Original"), QStringLiteral("Keeps the name")},
        {Style::suffix, QStringLiteral("Suffix"), QStringLiteral("Adds text to the end")},
        {Style::prefix, QStringLiteral("Prefix"), QStringLiteral("Adds text to the front")},
        {Style::findReplace, QStringLiteral("Find & replace"), QStringLiteral("Swaps text inside the name")},
    };
    auto* style = new RailSegmented<Style>(
        QStringLiteral("File name"), styles,
        {[this] { return m_window.settings().naming.style; },
         [this](const Style& chosen) { editSettings([chosen](CompressionSettings& s) { s.naming.style = chosen; }); }},
        true, QStringLiteral("controlRest"), false, m_store);
    addToBox(content, style);

    // Makes a field bound to one text of the naming rule. The member pointer is captured by value
    // because the getter and setter outlive this call; the typed text can go by reference, as
    // editSettings uses it before returning.
    const auto field = [this](const QString& name, const QString& placeholder, QString NamingRule::*text) {
        return new RailField(name, placeholder,
                             {[this, text] { return m_window.settings().naming.*text; },
                              [this, text](const QString& typed) {
                                  editSettings([text, &typed](CompressionSettings& s) { s.naming.*text = typed; });
                              }},
                             160, m_store);
    };
    m_affixBox = sectionStack(8);
    auto* affix = field(QStringLiteral("Text to add"), QStringLiteral("-final"), &NamingRule::affix);
    m_affixBox->layout()->addWidget(affix);
    // Must come after addWidget, since a layout can align only a widget it already holds. Without
    // it the field would be laid out across the full width of the column.
    static_cast<QVBoxLayout*>(m_affixBox->layout())->setAlignment(affix, Qt::AlignLeft);
    addToBox(content, m_affixBox);

    m_findBox = new QWidget;
    auto* findLayout = new QHBoxLayout(m_findBox);
    findLayout->setContentsMargins(0, 8, 0, 0);
    findLayout->setSpacing(8);
    auto* find = field(QStringLiteral("Find"), QStringLiteral("IMG_"), &NamingRule::find);
    auto* replacement = field(QStringLiteral("Replace with"), QStringLiteral("shoot-"), &NamingRule::replacement);
    auto* arrow = new PresetText(QStringLiteral("\u2192"), {13, 18, Tokens::FontWeight::regular, QStringLiteral("text3"), 1},
                                 m_store);
    arrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    findLayout->addWidget(find, 0, Qt::AlignVCenter);
    findLayout->addWidget(arrow, 0, Qt::AlignVCenter);
    findLayout->addWidget(replacement, 0, Qt::AlignVCenter);
    findLayout->addStretch(1);
    addToBox(content, m_findBox);

    m_example = new RailHint(exampleLeadIn, QString(), m_store);
    addToBox(content, m_example);
    m_warning = new RailHint(watchWarning, std::nullopt, m_store);
    addToBox(content, m_warning);

    // Changing the style shows or hides the boxes but clears no text, so an affix typed under
    // Suffix is still there under Prefix, or after a detour through Original.
    m_shows.append([this, style, affix, find, replacement] {
        const NamingRule& rule = m_window.settings().naming;
        style->selectionDidChange();
        m_affixBox->setVisible(FileNamePlan::showsAffix(rule.style));
        m_findBox->setVisible(rule.style == NamingRule::Style::findReplace);
        affix->textDidChange();
        find->textDidChange();
        replacement->textDidChange();
        // The example is worked out from the whole settings and the edited output, not just the
        // naming rule, so it is renewed on each refresh and not only when a name field changes.
        m_example->setHint(exampleLeadIn,
                           FileNamePlan::namingExample(m_window.settings(), m_window.editingOutputID(), exampleSource));
        m_warning->setVisible(warnsAboutWatchFolders(rule));
    });
    return new PresetBlock(QStringLiteral("File name"), std::nullopt, false, nullptr, content, m_store);
}

// Runs the sections' functions in the order they were built. They read the window's state afresh
// each time, so calling this more often than needed does no harm to the settings.
void PresetEditorSections::refresh()
{
    for (const std::function<void()>& show : std::as_const(m_shows))
        show();
}

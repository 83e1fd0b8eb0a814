/*
 * Fills the window's column with the preset's sections and keeps their controls in step with the
 * window, which holds the values. An edit in the metadata section copies the window's settings,
 * changes one field and sets the whole back. The window's change signals lead to refresh, which
 * runs the closures gathered in m_shows to bring the controls up to date. Those closures must not
 * count as edits, or a refresh would write to the window again.
 */
#include "BrevixUI/PresetEditor/PresetEditorForm.h"

#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/PresetEditor/AdvancedDisclosure.h"
#include "BrevixUI/PresetEditor/MetaCheckRow.h"
#include "BrevixUI/PresetEditor/PresetBlock.h"
#include "BrevixUI/PresetEditor/PresetEditorSections.h"
#include "BrevixUI/PresetEditor/PresetEditorWindow.h"
#include "BrevixUI/PresetEditor/PresetRow.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"

#include "BrevixUI/SettingsRail/PopUpChoice.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QWidget* stack(QWidget* parent = nullptr)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return widget;
}

// The stack must come from stack(): the cast is unchecked and relies on the QVBoxLayout installed
// there. Adding a child also makes the stack its parent, so widgets created without one are owned
// from here on.
void add(QWidget* stackWidget, QWidget* child)
{
    static_cast<QVBoxLayout*>(stackWidget->layout())->addWidget(child);
}

}

PresetEditorForm::PresetEditorForm(PresetEditorWindow& window, DefaultsStore& store)
    : QObject(&window), m_window(window), m_store(store)
{
    MainThread::require("PresetEditorForm");
    QVBoxLayout* column = m_window.columnLayout();
    column->addWidget(nameSection());
    m_sections = new PresetEditorSections(m_window, m_store, this);
    column->addWidget(m_sections->outputsSection());
    column->addWidget(m_sections->formatSection());
    column->addWidget(m_sections->sizeSection());
    column->addWidget(m_sections->fileNameSection());
    column->addWidget(metadataSection());
    // Connected after the sections are built, because these handlers use the name field, the
    // disclosure and its rows, which nameSection and metadataSection create.
    connect(&m_window, &PresetEditorWindow::nameChanged, this, [this] { m_name->textDidChange(); });
    connect(&m_window, &PresetEditorWindow::settingsChanged, this, &PresetEditorForm::refresh);
    connect(&m_window, &PresetEditorWindow::showsAdvancedChanged, this, &PresetEditorForm::refresh);
    connect(&m_window, &PresetEditorWindow::editingOutputIDChanged, this, &PresetEditorForm::refresh);
    refresh();
}

// The name has a path of its own: the field reads and writes through the two closures, and
// nameChanged tells it to look again. No closure in m_shows covers it.
QWidget* PresetEditorForm::nameSection()
{
    m_name = new RailField(QStringLiteral("Preset name"), QStringLiteral("Client delivery"),
                           {[this] { return m_window.name(); }, [this](const QString& name) { m_window.setName(name); }},
                           std::nullopt, m_store);
    return new PresetBlock(QStringLiteral("Name"), std::nullopt, true, nullptr, m_name, m_store);
}

QWidget* PresetEditorForm::metadataSection()
{
    QWidget* content = stack();
    // Each entry holds a pointer to a Boolean member of MetadataPolicy, so one loop can build,
    // read and write all the flags. Another flag needs another entry here and nothing more in this
    // function.
    const struct
    {
        QString label;
        QString detail;
        bool MetadataPolicy::*flag;
    } checks[] = {
        {QStringLiteral("Copyright and creator"), QStringLiteral("Your name and rights statement"), &MetadataPolicy::copyright},
        {QStringLiteral("Camera and exposure"), QStringLiteral("Body, lens, shutter, ISO"), &MetadataPolicy::camera},
        {QStringLiteral("Location"), QStringLiteral("Where the photograph was taken"), &MetadataPolicy::location},
    };
    for (const auto& check : checks) {
        // Copied out of the entry because the closures live on after this function returns, while
        // checks is local to it.
        const auto flag = check.flag;
        auto* row = new MetaCheckRow(check.label, check.detail, m_window.settings().metadata.*flag,
                                     [this, flag](bool on) {
                                         // Read anew at each flip: a copy kept from when the row
                                         // was built would undo every edit made since.
                                         CompressionSettings settings = m_window.settings();
                                         settings.metadata.*flag = on;
                                         m_window.setSettings(settings);
                                     },
                                     m_store, content);
        m_checks.append(row);
        // setOn mutes the row's own handler, so a refresh is not mistaken for a click.
        m_shows.append([this, row, flag] { row->setOn(m_window.settings().metadata.*flag); });
        add(content, row);
    }

    // The disclosure, 12 under the check boxes, its rows under it while open.
    auto* disclosureBox = stack(content);
    disclosureBox->layout()->setContentsMargins(0, 12, 0, 0);
    m_advanced = new AdvancedDisclosure(m_window.showsAdvanced(), [this](bool open) { m_window.setShowsAdvanced(open); },
                                        m_store, disclosureBox);
    add(disclosureBox, m_advanced);
    add(content, disclosureBox);

    // Built whether or not the disclosure is open; refresh decides if they show.
    m_advancedRows = stack(content);
    // The same copy, change and set back for the controls below. It is a local that holds just
    // this, so their closures capture it by value.
    const auto edit = [this](const std::function<void(CompressionSettings&)>& change) {
        CompressionSettings settings = m_window.settings();
        change(settings);
        m_window.setSettings(settings);
    };
    // The options must stand in the order of the enum's values, since the index is cast to the
    // enum and back: picking "4:2:2" stores ChromaSubsampling(2). The colour and effort pickers
    // depend on their order in the same way.
    m_chroma = picker(QStringLiteral("Chroma subsampling"), {"Auto", "4:4:4", "4:2:2", "4:2:0"},
                      [this] { return int(m_window.settings().chromaSubsampling); },
                      [edit](int index) { edit([index](CompressionSettings& s) { s.chromaSubsampling = ChromaSubsampling(index); }); });
    m_colour = picker(QStringLiteral("Colour handling"), {"Keep the original profile", "Convert to sRGB"},
                      [this] { return int(m_window.settings().colour); },
                      [edit](int index) { edit([index](CompressionSettings& s) { s.colour = ColourHandling(index); }); });
    m_pngColours = new SettingsSwitch(QStringLiteral("PNG colours"), m_window.settings().reducePNGColours,
                                      [edit](bool on) { edit([on](CompressionSettings& s) { s.reducePNGColours = on; }); });
    m_sharpen = new SettingsSwitch(QStringLiteral("Sharpen after resizing"), m_window.settings().sharpenAfterResize,
                                   [edit](bool on) { edit([on](CompressionSettings& s) { s.sharpenAfterResize = on; }); });
    m_effort = picker(QStringLiteral("Compression effort"), {"Fast", "Balanced", "Thorough"},
                      [this] { return int(m_window.settings().effort); },
                      [edit](int index) { edit([index](CompressionSettings& s) { s.effort = EncoderEffort(index); }); });
    // picker adds a closure for each combo by itself; the two switches are made without it and
    // need theirs here.
    m_shows.append([this] {
        m_pngColours->setOn(m_window.settings().reducePNGColours);
        m_sharpen->setOn(m_window.settings().sharpenAfterResize);
    });

    add(m_advancedRows, new PresetRow(QStringLiteral("Chroma subsampling"),
                                      QStringLiteral("4:4:4 keeps fine red detail and coloured text crisp."), m_chroma, m_store));
    add(m_advancedRows, new PresetRow(QStringLiteral("Colour handling"),
                                      QStringLiteral("Convert only if the destination cannot read profiles."), m_colour, m_store));
    add(m_advancedRows, new PresetRow(QStringLiteral("PNG colours"),
                                      QStringLiteral("Much smaller flat artwork, with no colour lost."), m_pngColours, m_store));
    add(m_advancedRows, new PresetRow(QStringLiteral("Sharpen after resizing"), sharpenDetail, m_sharpen, m_store));
    add(m_advancedRows, new PresetRow(QStringLiteral("Compression effort"),
                                      QStringLiteral("Slower search for a smaller file. Same picture."), m_effort, m_store));
    add(content, m_advancedRows);
    return new PresetBlock(QStringLiteral("Metadata"), std::nullopt, false, nullptr, content, m_store);
}

// Makes a combo whose value lives elsewhere: index fetches it now and at each refresh, choose
// receives what the user picks. Both are copied into closures, so what they capture must last as
// long as the form.
QComboBox* PresetEditorForm::picker(const QString& name, const QStringList& options, std::function<int()> index,
                                    std::function<void(int)> choose)
{
    auto* combo = new PopUpChoice(m_store);
    combo->addItems(options);
    // Named by the row's label, which the row draws beside it.
    combo->setAccessibleName(name);
    combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    combo->setFocusPolicy(Qt::TabFocus);
    combo->setCurrentIndex(index());
    // Qt emits activated for a user's choice, also when the same item is picked again, but not for
    // setCurrentIndex, so a refresh never reaches choose.
    connect(combo, &QComboBox::activated, this, [choose](int chosen) { choose(chosen); });
    m_shows.append([combo, index] {
        // Also keeps currentIndexChanged quiet while the index is set; the signals come back when
        // the closure ends.
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index());
    });
    return combo;
}

// Serves the settings, the disclosure flag and the edited output alike, by showing everything
// afresh. The advanced rows are updated even while hidden, so they are current the moment they
// open.
void PresetEditorForm::refresh()
{
    m_sections->refresh();
    for (const std::function<void()>& show : std::as_const(m_shows))
        show();
    // setOpen does not call the setter back, so following the window's flag here cannot start
    // another round.
    m_advanced->setOpen(m_window.showsAdvanced());
    m_advancedRows->setVisible(m_window.showsAdvanced());
}

/*
 * Builds and runs one row that shows and edits a WatchFolder. The constructor makes the controls
 * of both the closed line and the open section once, and showFolder() then puts m_folder into
 * them, as it does again after setFolder() or setCustomPresets(). Edits travel the other way: a
 * handler copies m_folder, alters the copy and passes it to m_write, leaving m_folder untouched
 * until the owner calls setFolder(). Opening is separate from all this: setOpen() shows the
 * ready-made section and turns the chevron.
 */
#include "BrevixUI/WatchFoldersList/WatchFolderRow.h"

#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SettingsParts/SettingLine.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/WatchFoldersList/RowParts.h"
#include "BrevixUI/WatchFoldersList/WatchFolderRowTexts.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Tokens/Tokens.h"

#include "BrevixUI/SettingsRail/PopUpChoice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

using Tokens::FontWeight;

// Both sentences are the reasons given to TipContent::exempt() for controls that carry no tip
// text.
const QString buttonExemption = QStringLiteral("a plain glyph button named for assistive technology; the row says what it is for");
const QString labelledExemption = QStringLiteral("the words beside it in the row name what it sets");

// The open section's rule: 1 high, "borderStrong".
class Rule : public QWidget {
public:
    explicit Rule(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The temporary painter lives for this one statement, so painting has ended when it
        // returns.
        QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("borderStrong")));
    }
};

// Gives the lines of the open section the same gap between label and control as the closed line
// has between its parts.
SettingLine* settingLine(ElidedLine* label, QWidget* control)
{
    return new SettingLine(label, control, WatchFolderRow::spacing);
}

}

// The store is kept by reference and must outlive the row; the folder, the presets and both
// callbacks are kept as the row's own.
WatchFolderRow::WatchFolderRow(const WatchFolder& folder, QList<CustomPreset> customPresets, DefaultsStore& store,
                               Write write, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent), m_folder(folder), m_customPresets(std::move(customPresets)), m_store(store),
      m_write(std::move(write)), m_onRemove(std::move(onRemove))
{
    setObjectName(QStringLiteral("watchFolderRow"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(sidePadding, 0, sidePadding, 0);
    column->addWidget(makeClosedLine());
    column->addWidget(makeOpenSection());
    // Hidden to match m_open, which starts false; setOpen() returns early when the two already
    // agree.
    m_section->hide();

    // One animation is made here and reused for every turn, with the row as its parent.
    m_turn = new QVariantAnimation(this);
    m_turn->setDuration(turnMs);
    m_turn->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_turn, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_disclosure->setTurn(value.toDouble()); });
    // As high as its lines need at the width it is given (an open line may put its control under
    // its label): its hint alone is the height at its widest.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Comes last, because it reaches into every control that the two make functions create.
    showFolder();
}

QWidget* WatchFolderRow::makeClosedLine()
{
    auto* line = new QWidget(this);
    // 44 high; only text made larger than two lines fit there makes it grow, rather than be cut.
    line->setMinimumHeight(lineHeight);
    // Fixed in height, so that spare room in the row does not stretch this line beyond what its
    // contents ask for.
    line->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);

    m_enabled = new SettingsSwitch(WatchFolderRowTexts::switchName(m_folder), m_folder.isEnabled, [this](bool on) {
        // Works on a copy: if the owner refuses the change, m_folder still holds the value to go
        // back to.
        WatchFolder changed = m_folder;
        changed.isEnabled = on;
        m_write(changed);
    }, line);
    Tip::attach(m_enabled, TipContent::exempt(labelledExemption), m_store);
    row->addWidget(m_enabled, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->setContentsMargins(0, 0, 0, 0);
    m_name = new ElidedLine(Tokens::Content::footnote.size, FontWeight::medium, false, QStringLiteral("text1"),
                            Qt::ElideRight, m_store, line);
    m_subtitle = new ElidedLine(Tokens::Content::caption.size, FontWeight::regular, false, QStringLiteral("text2"),
                                Qt::ElideRight, m_store, line);
    // The stretches above and below keep the two texts together, 2 apart, in the middle of the
    // line's height.
    texts->addStretch();
    texts->addWidget(m_name);
    texts->addWidget(m_subtitle);
    texts->addStretch();
    // The texts take the spare width, which holds the chevron and the remove button at the right
    // edge.
    row->addLayout(texts, 1);

    m_disclosure = new SymbolButton(QStringLiteral("chevron.right"), QStringLiteral("text2"),
                                    WatchFolderRowTexts::disclosureName(m_folder), m_store, line);
    m_disclosure->setObjectName(QStringLiteral("watchFolderRow.disclosure"));
    // The button keeps no state of its own; m_open decides which way a click goes.
    connect(m_disclosure, &QAbstractButton::clicked, this, [this] { setOpen(!m_open); });
    m_remove = new SymbolButton(QStringLiteral("minus.circle"), QStringLiteral("dangerInk"),
                                WatchFolderRowTexts::removeName(m_folder), m_store, line);
    m_remove->setObjectName(QStringLiteral("watchFolderRow.remove"));
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        // An empty callback is allowed, and the button then does nothing. The row does not remove
        // itself.
        if (m_onRemove)
            m_onRemove();
    });
    for (SymbolButton* button : {m_disclosure, m_remove}) {
        Tip::attach(button, TipContent::exempt(buttonExemption), m_store);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    return line;
}

QWidget* WatchFolderRow::makeOpenSection()
{
    // Assigned before anything else here, since the controls below take m_section as their parent
    // and are hidden and shown with it.
    m_section = new QWidget(this);
    auto* column = new QVBoxLayout(m_section);
    column->setContentsMargins(0, 0, 0, openBottomPadding);
    column->setSpacing(sectionSpacing);
    column->addWidget(new Rule(m_section));
    column->addSpacing(ruleSpace);

    const auto label = [this](const QString& text) {
        auto* line = new ElidedLine(Tokens::Content::footnote.size, FontWeight::regular, false, QStringLiteral("text1"),
                                    Qt::ElideRight, m_store, m_section);
        line->setText(text);
        return line;
    };

    m_afterwards = new PopUpChoice(m_store, m_section);
    m_afterwards->setAccessibleName(QStringLiteral("Afterwards"));
    m_afterwards->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Reached with the Tab key but not focused by a click.
    m_afterwards->setFocusPolicy(Qt::TabFocus);
    // The enum value is stored as the item's data, so the order of the menu need not follow the
    // numbers of the enum.
    for (const WatchFolder::Afterwards afterwards : WatchFolder::allAfterwards())
        m_afterwards->addItem(WatchFolder::title(afterwards), int(afterwards));
    // activated comes from the user's choice and not from setCurrentIndex(), so showFolder() can
    // set the menu without causing a write.
    connect(m_afterwards, &QComboBox::activated, this, [this](int index) {
        WatchFolder changed = m_folder;
        changed.afterwards = WatchFolder::Afterwards(m_afterwards->itemData(index).toInt());
        // activated also comes when the current entry is picked again; that writes nothing.
        if (changed != m_folder)
            m_write(changed);
    });
    column->addLayout(settingLine(label(QStringLiteral("Afterwards")), m_afterwards));

    m_preset = new PopUpChoice(m_store, m_section);
    m_preset->setAccessibleName(QStringLiteral("Compress with"));
    m_preset->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_preset->setFocusPolicy(Qt::TabFocus);
    // By the time this runs the pop-up already shows the picked entry. When the pick yields no
    // folder, showFolder() puts the menu back on the entry for m_folder.
    connect(m_preset, &QComboBox::activated, this, [this](int index) {
        // "Custom" and anything that names no preset leave the folder as it is.
        if (const std::optional<WatchFolder> chosen = WatchFolderRowTexts::choosingPreset(
                m_folder, m_preset->itemData(index).toString(), m_customPresets))
            m_write(*chosen);
        else
            showFolder();
    });
    column->addLayout(settingLine(label(QStringLiteral("Compress with")), m_preset));

    const QString waitTitle = QStringLiteral("Wait until the file stops changing");
    m_wait = new SettingsSwitch(waitTitle, m_folder.waitUntilStable, [this](bool on) {
        WatchFolder changed = m_folder;
        changed.waitUntilStable = on;
        m_write(changed);
    }, m_section);
    column->addLayout(settingLine(label(waitTitle), m_wait));

    for (QWidget* control : {static_cast<QWidget*>(m_afterwards), static_cast<QWidget*>(m_preset),
                             static_cast<QWidget*>(m_wait)})
        Tip::attach(control, TipContent::exempt(labelledExemption), m_store);

    // Cut in the middle, so that both the start and the end of the example stay readable in a
    // narrow row.
    m_example = new ElidedLine(Tokens::Content::caption.size, FontWeight::regular, true, QStringLiteral("text2"),
                               Qt::ElideMiddle, m_store, m_section);
    column->addWidget(m_example);
    return m_section;
}

void WatchFolderRow::setFolder(const WatchFolder& folder)
{
    // Shown without calling m_write, and without a check for equality: after a refused change the
    // folder may be the same as before while a control still shows the refused value.
    m_folder = folder;
    showFolder();
}

void WatchFolderRow::setCustomPresets(const QList<CustomPreset>& presets)
{
    // Equal presets cannot alter the menu, so the refresh is spared.
    if (presets == m_customPresets)
        return;
    m_customPresets = presets;
    showFolder();
}

// Sets everything that depends on m_folder, accessible names included, since those are made from
// the folder too. A new control that shows part of the folder has to be set here as well.
void WatchFolderRow::showFolder()
{
    const QString name = WatchFolderRowTexts::lastComponent(m_folder.folder);
    m_enabled->setOn(m_folder.isEnabled);
    m_enabled->setAccessibleName(WatchFolderRowTexts::switchName(m_folder));
    m_name->setText(name);
    m_subtitle->setText(WatchFolderRowTexts::subtitle(m_folder));
    m_disclosure->setAccessibleName(WatchFolderRowTexts::disclosureName(m_folder));
    m_remove->setAccessibleName(WatchFolderRowTexts::removeName(m_folder));
    // Looked up by the stored value, not by position; a value not in the menu gives -1, which
    // selects nothing.
    m_afterwards->setCurrentIndex(m_afterwards->findData(int(m_folder.afterwards)));
    fillPresetMenu();
    m_wait->setOn(m_folder.waitUntilStable);
    m_example->setText(WatchFolderRowTexts::exampleLine(m_folder));
}

void WatchFolderRow::fillPresetMenu()
{
    // The current entry is worked out anew from the settings and the presets, as the row keeps no
    // chosen preset of its own.
    const QString current = WatchFolderRowTexts::presetID(m_folder.settings, m_customPresets);
    const QList<WatchFolderRowTexts::MenuEntry> menu = WatchFolderRowTexts::presetMenu(current, m_customPresets);
    // One string for each entry, to compare with the last filling: a heading "Mine" becomes
    // "#Mine", and an entry with tag "a" and title "B" becomes "a B". A new title alone is
    // therefore enough to refill the menu.
    QStringList tags;
    for (const auto& entry : menu)
        tags.append(entry.isHeading ? QStringLiteral("#") + entry.title : entry.tag + QLatin1Char(' ') + entry.title);
    if (tags != m_presetTags) {
        // Filled again only when the entries differ, so an open menu is not rebuilt under the pointer.
        const QSignalBlocker quiet(m_preset);
        m_preset->clear();
        // Headings are added through the item model, because addItem() offers no way to make an
        // item without flags.
        auto* model = qobject_cast<QStandardItemModel*>(m_preset->model());
        for (const auto& entry : menu) {
            if (entry.isHeading) {
                // The separator goes before every heading but one that opens the menu, where there
                // is nothing to divide.
                if (m_preset->count() > 0)
                    m_preset->insertSeparator(m_preset->count());
                // Never chosen: the pop-up draws it as its menu's heading.
                auto* heading = new QStandardItem(entry.title);
                heading->setFlags(Qt::NoItemFlags);
                model->appendRow(heading);
            } else {
                m_preset->addItem(entry.title, entry.tag);
            }
        }
        // Stored after the filling, so the next call compares with what the menu now holds.
        m_presetTags = tags;
    }
    // Needed here also when nothing was refilled, because the blocker above ends with its block.
    // Headings and separators carry no tag, so findData() passes over them.
    const QSignalBlocker quiet(m_preset);
    m_preset->setCurrentIndex(m_preset->findData(current));
}

void WatchFolderRow::setOpen(bool open)
{
    // A repeated call must not restart the chevron's turn.
    if (open == m_open)
        return;
    // Set before turnChevron(), which reads it to choose the direction.
    m_open = open;
    m_section->setVisible(open);
    turnChevron();
    // Tells the surrounding layout that the row's height has changed.
    updateGeometry();
}

void WatchFolderRow::turnChevron()
{
    const double target = m_open ? 90 : 0;
    // Stopped first, or a turn still running would go on to overwrite the angle set below.
    m_turn->stop();
    // With reduced motion, or while the row is not on screen, the chevron takes its final angle at
    // once.
    if (DesignEnvironment::values(this).reduceMotion || !isVisible()) {
        m_disclosure->setTurn(target);
        return;
    }
    // Starts from the angle shown now: a row closed again when the chevron has reached 40 degrees
    // turns from 40 back to 0, without a jump to 90.
    m_turn->setStartValue(m_disclosure->turn());
    m_turn->setEndValue(target);
    m_turn->start();
}

void WatchFolderRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fills the whole row, so the ground grows with the open section.
    ControlPaint::fillRounded(painter, rect(), radius, DesignEnvironment::values(this).colors()(QStringLiteral("well")));
}

/*
 * Shows the batch's naming rule and writes changes back to it. The controls write through edit(),
 * which hands the model a changed copy of its settings; the model's signal then asks PlanRefresh
 * for a syncNow() that reads everything again, so the widgets hold no rule of their own. The same
 * signal runs remember() directly, which compares the rule with the last one seen and stores it
 * for later batches.
 */
#include "BrevixUI/Rail/FileNameSection.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"
#include "BrevixUI/Preferences/DropPrefs.h"
#include "BrevixUI/Rail/FileNamePlan.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/SettingsRail/RailHint.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/Rail/RailSource.h"

#include <QVBoxLayout>

// m_lastRule starts as the model's present rule, so opening the section stores nothing; a first
// write needs a rule that differs from it.
FileNameSection::FileNameSection(AppModel& model, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_model(model), m_store(store), m_lastRule(model.settings().naming)
{
    MainThread::require(railSource);
    setObjectName(QStringLiteral("rail.filename"));
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    makeStyleChoice();

    m_affixRow = new QWidget(this);
    auto* affixStack = new QVBoxLayout(m_affixRow);
    affixStack->setContentsMargins(0, affixGap, 0, 0);
    affixStack->setSpacing(0);
    m_affix = new RailField(
        QStringLiteral("Text to add"), QStringLiteral("-web"),
        RailBinding<QString>{[this] { return m_model.settings().naming.affix; },
                             [this](const QString& text) { edit([&text](NamingRule& rule) { rule.affix = text; }); }},
        std::nullopt, store, m_affixRow);
    affixStack->addWidget(m_affix);
    m_stack->addWidget(m_affixRow);

    m_example = new RailHint(FileNamePlan::leadIn, QString(), store, this);
    m_stack->addWidget(m_example);

    m_refresh = new PlanRefresh(this, [this] { syncNow(); });
    const auto later = [this] { m_refresh->request(); };
    connect(&model, &AppModel::settingsChanged, this, later);
    connect(&model.outputRows(), &AppModelOutputRows::selectedOutputIDChanged, this, later);
    // Heard at once, not on the next turn: the rule of every change, whoever made it.
    connect(&model, &AppModel::settingsChanged, this, [this] { remember(); });
    // Comes last because it uses the style choice, the affix row and field, and the example, which
    // must all exist by then.
    syncNow();
}

// Builds the style control for the options of the rule in force, both at first and when the
// options change. The options are fixed at construction, so a changed list needs a new control.
void FileNameSection::makeStyleChoice()
{
    using Style = NamingRule::Style;
    const QList<RailOption<Style>> options = FileNamePlan::namingStyleOptions(m_model.settings().naming.style);
    auto* choice = new RailSegmented<Style>(
        QStringLiteral("File name"), options,
        RailBinding<Style>{[this] { return m_model.settings().naming.style; },
                           [this](const Style& style) { edit([style](NamingRule& rule) { rule.style = style; }); }},
        true, QStringLiteral("controlRest"), false, m_store, this);
    choice->setObjectName(QStringLiteral("rail.filename.style"));
    // The old control must still be in the stack when replaceWidget looks for it, so it is deleted
    // afterwards. A click on a style only requests a refresh, which keeps this deletion out of the
    // control's own click handling.
    if (m_style) {
        m_stack->replaceWidget(m_style, choice);
        delete m_style;
    } else
        m_stack->insertWidget(0, choice);
    m_style = choice;
    m_styleCount = int(options.size());
}

// Changes the rule in a copy of the whole settings and applies that, so the other settings go back
// as they were.
void FileNameSection::edit(const std::function<void(NamingRule&)>& change)
{
    MainThread::require(railSource);
    CompressionSettings settings = m_model.settings();
    change(settings.naming);
    m_model.applySettings(settings);
}

void FileNameSection::remember()
{
    MainThread::require(railSource);
    const NamingRule& rule = m_model.settings().naming;
    if (rule == m_lastRule)
        return;
    // Recorded before the scope check, so a rule that changed in the picture scope counts as seen
    // and is not stored by a later, unrelated settings change.
    m_lastRule = rule;
    // The rail is about to drop the section when it now edits one picture.
    if (m_model.ownSettings().pictureScopeAvailable() && m_model.railScope() == RailScope::picture)
        return;
    DropPrefs::setNaming(m_store, rule);
}

// Comparing the number of options is enough, as Replace is the one entry that comes and goes:
// going from suffix to find-and-replace makes 4 against 3 and rebuilds, while suffix to prefix
// stays at 3 and only moves the selection.
void FileNameSection::syncNow()
{
    MainThread::require(railSource);
    const CompressionSettings& settings = m_model.settings();
    // Replace comes and goes with the rule, so the choice is made anew when its options change.
    if (FileNamePlan::namingStyleOptions(settings.naming.style).size() != m_styleCount)
        makeStyleChoice();
    else
        m_style->selectionDidChange();
    m_affixRow->setVisible(FileNamePlan::showsAffix(settings.naming.style));
    m_affix->textDidChange();
    m_example->setHint(FileNamePlan::leadIn, FileNamePlan::namingExample(settings, m_model.outputRows().selectedOutputID()));
}

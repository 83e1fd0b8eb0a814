/*
 * Describes the compression effort controls as a list of keyed pieces, each with a function that
 * makes its widget and, for some, one that updates it. The scope decides where values come from
 * and go: picture scope shows the effort in effect and writes the picture's own setting, while
 * batch scope reads and writes the model's settings. pieces() works everything out afresh from the
 * model on each call, and the accessors find the widgets again by the same keys.
 */
#include "BrevixUI/Rail/EffortSection.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Rail/FormatQualityPlan.h"
#include "BrevixUI/Rail/RailOwnLines.h"
#include "BrevixUI/Rail/RailScopeSettings.h"
#include "BrevixUI/RailControls/RailControlRow.h"
#include "BrevixUI/SettingsRail/RailHint.h"
#include "BrevixUI/Rail/RailSource.h"

namespace {

using Field = PictureSettings::Field;

}

EffortSection::EffortSection(AppModel& model, DefaultsStore& store, RailScope scope, bool showsTitle, QWidget* parent)
    : RailSectionBody(model, parent), m_store(store), m_scope(scope), m_showsTitle(showsTitle)
{
    // Called from this body because the members that pieces() reads are set by now and virtual
    // calls already reach this class.
    syncNow();
}

// The key and the cast must both match what pieces() creates under "title"; static_cast checks
// nothing at run time. The same holds for the four accessors below.
RailControlRow* EffortSection::titleRow() const
{
    return static_cast<RailControlRow*>(piece(QStringLiteral("title")));
}

RailSegmented<EncoderEffort>* EffortSection::choice() const
{
    return static_cast<RailSegmented<EncoderEffort>*>(piece(QStringLiteral("choice")));
}

RailHint* EffortSection::hint() const
{
    return static_cast<RailHint*>(piece(QStringLiteral("hint")));
}

RailOwnCount* EffortSection::ownCount() const
{
    return static_cast<RailOwnCount*>(piece(QStringLiteral("count")));
}

RailOwnNote* EffortSection::ownNote() const
{
    return static_cast<RailOwnNote*>(piece(QStringLiteral("note")));
}

EncoderEffort EffortSection::shownEffort() const
{
    return m_scope == RailScope::picture ? RailScopeSettings::inEffect(model(), m_scope).effort : model().settings().effort;
}

// Asks for the format in effect in either scope, unlike shownEffort(), which reads the model's
// settings directly outside picture scope.
OutputFormat EffortSection::hintFormat() const
{
    return RailScopeSettings::inEffect(model(), m_scope).format;
}

QWidget* EffortSection::makeChoice()
{
    AppModel& model = this->model();
    const RailScope scope = m_scope;
    // The getter reads the effort when it is called, so the control is not tied to the value at
    // its creation. The setter captures the model and a copy of the scope and does not need this
    // section.
    RailBinding<EncoderEffort> selection{
        [this] {
            MainThread::require(railSource);
            return shownEffort();
        },
        [&model, scope](const EncoderEffort& effort) {
            MainThread::require(railSource);
            if (scope == RailScope::picture)
                model.ownSettings().setOwnEffort(effort);
            else
                model.settingsEditing().setEffort(effort);
        }};
    auto* choice = new RailSegmented<EncoderEffort>(QStringLiteral("Compression effort"), FormatQualityPlan::effortOptions(),
                                                    std::move(selection), true, QStringLiteral("controlRest"), false,
                                                    m_store);
    // Tagged with the label at creation; the update function in pieces() renews the tag when the
    // effort changes.
    ContractProbe::tag(choice, QString::fromLatin1(probeTag), label(shownEffort()));
    return choice;
}

QList<RailPiece> EffortSection::pieces()
{
    const PictureSettings own = RailScopeSettings::own(model(), m_scope);
    QList<RailPiece> list;
    if (m_showsTitle) {
        const bool marked = own.isSet(Field::effort);
        // `marked` is fixed when the row is made and there is no update function, so the second
        // entry, "own" or empty, tells the two forms of the title apart.
        list.append({QStringLiteral("title"), marked ? QStringLiteral("own") : QString(), 0,
                     [this, marked] {
                         return new RailControlRow(QStringLiteral("Compression effort"), std::nullopt, marked, nullptr,
                                                   m_store);
                     },
                     {}});
    }
    const QString shown = label(shownEffort());
    // The label is captured for the tag, whereas selectionDidChange() is given no value: the
    // control has its binding to read the effort from. The cast goes to the untemplated view type.
    list.append({QStringLiteral("choice"), {}, 0, [this] { return makeChoice(); },
                 [shown](QWidget* widget) {
                     ContractProbe::tag(widget, QString::fromLatin1(probeTag), shown);
                     static_cast<RailSegmentedView*>(widget)->selectionDidChange();
                 }});
    // The hint is listed only when the plan has a line for this format and effort. The line is
    // copied into both functions, as they may run after this call has returned.
    if (const std::optional<QString> line = FormatQualityPlan::effortHint(hintFormat(), shownEffort())) {
        list.append({QStringLiteral("hint"), {}, 0, [this, line] { return new RailHint(*line, std::nullopt, m_store); },
                     [line](QWidget* widget) { static_cast<RailHint*>(widget)->setHint(*line, std::nullopt); }});
    }
    AppModel& model = this->model();
    // The count and the note exclude each other: batch scope can list a summary of pictures with
    // their own effort, and picture scope a note once its own effort is set.
    if (m_scope == RailScope::batch) {
        if (const std::optional<QString> count =
                    model.ownSettings().ownSettingsSummary(QStringLiteral("effort"), {Field::effort}, false)) {
            list.append({QStringLiteral("count"), {}, 0, [this, count] { return new RailOwnCount(*count, m_store); },
                         [count](QWidget* widget) { static_cast<RailOwnCount*>(widget)->setLine(*count); }});
        }
    } else if (own.isSet(Field::effort)) {
        // The batch effort's label is both the note's text and the piece's second entry, so a
        // changed batch effort shows in the description of a piece that has no update function.
        const QString batch = label(model.settings().effort);
        list.append({QStringLiteral("note"),
                     batch,
                     0,
                     [this, batch, &model] {
                         // The action drops only the effort from the picture's own settings. It
                         // holds the model by reference, so the model must outlive the note.
                         return new RailOwnNote(
                                 batch, [&model] { model.ownSettings().useBatchSettings(Field::effort); }, m_store);
                     },
                     {}});
    }
    return list;
}

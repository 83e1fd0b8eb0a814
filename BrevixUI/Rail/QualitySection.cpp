/*
 * Describes the Quality group's rows as a list of pieces, each with an id, a version text, a
 * padding, a factory and, for some, an updater. pieces() lists the rows that the settings in
 * effect call for, and the accessors find the resulting widgets by the same ids. Values are read
 * through RailScopeSettings for the scope given at construction; edits go to the picture's own
 * settings in the picture scope and to the batch's edited output otherwise. Apart from the rows,
 * the model's signals drive followTarget(), which refreshes the size field when the target in
 * effect is no longer the one last seen.
 */
#include "BrevixUI/Rail/QualitySection.h"

#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/Rail/EffortSection.h"
#include "BrevixUI/Rail/FormatQualityPlan.h"
#include "BrevixUI/Rail/RailOwnLines.h"
#include "BrevixUI/Rail/RailScopeSettings.h"
#include "BrevixUI/Rail/TargetSizeRow.h"
#include "BrevixUI/RailControls/RailControlRow.h"
#include "BrevixUI/RailControls/RailSlider.h"
#include "BrevixUI/SettingsRail/RailValue.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/Rail/RailSource.h"

namespace {

using Field = PictureSettings::Field;

ControlHelp fitUnderSizeHelp()
{
    return ControlHelp(QStringLiteral("Quality drops until each file fits, never above your setting"),
                       QStringLiteral("Quality is searched downward until each file fits. Your quality setting stays "
                                      "the ceiling, so nothing comes out worse than you asked for."),
                       QStringLiteral("quality"));
}

// Where a double-click sends the quality: the batch's to the selected output's quality when a
// preset was last applied or saved, the picture's to the batch's.
double home(AppModel& model, RailScope scope)
{
    if (scope == RailScope::picture)
        return model.settings().quality;
    // The baseline is a whole set of settings, so the quality is picked out of it with the same id
    // that selects the output being edited.
    return OutputRows::selected(model.outputRows().selectedOutputID(), model.settingsEditing().qualityBaselineSettings())
        .quality;
}

// Goes into a piece's version text. The mark is fixed when a row is made and the rows' updaters
// don't touch it, so the version is where a change of the mark shows.
QString ownVersion(bool marked)
{
    return marked ? QStringLiteral("own") : QString();
}

}

QualitySection::QualitySection(AppModel& model, DefaultsStore& store, RailScope scope, RailTargetField& field,
                               QWidget* parent)
    : RailSectionBody(model, parent), m_store(store), m_scope(scope), m_field(field)
{
    // At once rather than on the next turn: the field is compared with a target while it still
    // holds the text that wrote it, so a keystroke typed meanwhile is never overwritten.
    const auto check = [this] { followTarget(); };
    connect(&model, &AppModel::settingsChanged, this, check);
    connect(&model.outputRows(), &AppModelOutputRows::selectedOutputIDChanged, this, check);
    connect(&model, &AppModel::railScopeChanged, this, check);
    connect(&model, &AppModel::previewItemIDChanged, this, check);
    connect(&model, &AppModel::croppingItemIDChanged, this, check);
    connect(&model.ownSettings(), &AppModelOwnSettings::heldOwnSettingsChanged, this, check);
    new SnapshotPace(model, this, check); // a running batch's snapshots a few times a second
    // The first fill belongs in this constructor: while the base class is being constructed, the
    // overrides of pieces() and willSync() and the members they use do not exist yet.
    syncNow();
}

RailControlRow* QualitySection::valueRow() const
{
    // The cast is unchecked and relies on addQualityPieces() making a RailControlRow under this
    // id. The other accessors depend on their ids in the same way, so a piece that changes its
    // widget type needs its accessor changed too.
    return static_cast<RailControlRow*>(piece(QStringLiteral("value")));
}

RailValue* QualitySection::value() const
{
    RailControlRow* row = valueRow();
    return row ? static_cast<RailValue*>(row->trailing()) : nullptr;
}

RailSlider* QualitySection::slider() const
{
    return static_cast<RailSlider*>(piece(QStringLiteral("slider")));
}

RailOwnCount* QualitySection::ownCount() const
{
    return static_cast<RailOwnCount*>(piece(QStringLiteral("count")));
}

RailOwnNote* QualitySection::qualityNote() const
{
    return static_cast<RailOwnNote*>(piece(QStringLiteral("qualityNote")));
}

RailControlRow* QualitySection::fitRow() const
{
    return static_cast<RailControlRow*>(piece(QStringLiteral("fit")));
}

SettingsSwitch* QualitySection::fitSwitch() const
{
    // The switch is the trailing widget that makeFitRow() hands to the row, so it can be reached
    // only while the row exists; a format without quality has none.
    RailControlRow* row = fitRow();
    return row ? static_cast<SettingsSwitch*>(row->trailing()) : nullptr;
}

TargetSizeRow* QualitySection::targetRow() const
{
    return static_cast<TargetSizeRow*>(piece(QStringLiteral("target")));
}

RailOwnNote* QualitySection::targetNote() const
{
    return static_cast<RailOwnNote*>(piece(QStringLiteral("targetNote")));
}

EffortSection* QualitySection::effort() const
{
    return static_cast<EffortSection*>(piece(QStringLiteral("effort")));
}

void QualitySection::willSync()
{
    // The same check the signals make; if one of them has already dealt with the target, this
    // returns without touching the field.
    followTarget();
}

void QualitySection::followTarget()
{
    MainThread::require(railSource);
    // When the group appears, and after that only when the target in effect changes.
    const qint64 target = targetInEffect(model());
    // The optional starts empty and so differs from any number, even 0, which makes the first call
    // refresh the field. After that, a change of quality with the target still at 500000 also ends
    // up here and leaves the field alone.
    if (m_seenTarget == target)
        return;
    // Recorded before the refresh, so that a nested call made during it finds the target already
    // seen and stops.
    m_seenTarget = target;
    m_field.refresh(model());
}

QWidget* QualitySection::makeSlider()
{
    AppModel& model = this->model();
    // The callbacks below hold the model by reference and the scope by value, not the section, so
    // the model must outlive the slider.
    const RailScope scope = m_scope;
    // Shared by the slider's binding and its home action, so both write to the same place for the
    // scope.
    const auto setQuality = [&model, scope](double value) {
        MainThread::require(railSource);
        if (scope == RailScope::picture)
            model.ownSettings().setOwnQuality(value);
        else
            model.settingsEditing().setQuality(value);
    };
    RailBinding<double> quality{[&model, scope] {
                                    MainThread::require(railSource);
                                    return RailScopeSettings::inEffect(model, scope).quality;
                                },
                                setQuality};
    // A batch drag is one undo step; the picture's own quality keeps the model's own rule.
    HomingSlider::EditingChanged editing = [&model, scope](bool isEditing) {
        MainThread::require(railSource);
        // Reported in both scopes, at the start and at the end, hence before the early return. The
        // batch's undo step is opened by the call with true and closed by the later call with
        // false.
        model.settingsEditing().setIsAdjusting(isEditing);
        if (scope == RailScope::picture)
            return;
        if (isEditing)
            model.settingsEditing().beginQualityDrag();
        else
            model.settingsEditing().endQualityDrag();
    };
    // Serves only the first spoken text; later texts come from the updater in addQualityPieces().
    const CompressionSettings shown = RailScopeSettings::inEffect(model, scope);
    auto* slider = new RailSlider(QStringLiteral("Picture quality"), FormatQualityPlan::spokenQuality(shown),
                                  std::move(quality), FormatQualityPlan::qualityLower, FormatQualityPlan::qualityUpper,
                                  FormatQualityPlan::qualityStep, std::move(editing), std::nullopt, m_store);
    // Home is stored as it is, not through the whole points: a preset or file's 0.7512 stays 0.7512.
    slider->setExactHome({[&model, scope] { return RailScopeSettings::inEffect(model, scope).quality == home(model, scope); },
                          [&model, scope, setQuality] { setQuality(home(model, scope)); }});
    return slider;
}

QWidget* QualitySection::makeFitRow(bool marked)
{
    AppModel& model = this->model();
    const RailScope scope = m_scope;
    RailTargetField& field = m_field;
    // A target of 0 bytes stands for no target, so the switch's state is derived from the number
    // rather than stored beside it.
    const bool on = RailScopeSettings::inEffect(model, scope).targetBytes > 0;
    auto* toggle = new SettingsSwitch(QStringLiteral("Fit under a size"), on, [&model, scope, &field](bool turnedOn) {
        MainThread::require(railSource);
        // Asked of the field at the moment of the click, so text typed after the row was made
        // counts.
        const qint64 bytes = field.bytesForSwitch();
        if (scope == RailScope::picture) {
            model.ownSettings().setOwnFitsUnder(turnedOn, bytes);
            return;
        }
        // The output is replaced as a whole: a copy of the current view gets a new target and is
        // written back, so its other settings keep their values. If the field gives 500000,
        // turning the switch on stores 500000 and turning it off stores 0.
        CompressionSettings edited = model.outputRows().outputView();
        edited.targetBytes = turnedOn ? bytes : 0;
        model.outputRows().updateSelectedOutput(edited);
    });
    const std::optional<ControlHelp> help =
        scope == RailScope::batch ? std::optional<ControlHelp>(fitUnderSizeHelp()) : std::nullopt;
    return new RailControlRow(QStringLiteral("Fit under a size"), help, marked, toggle, m_store);
}

void QualitySection::addQualityPieces(QList<RailPiece>& list)
{
    AppModel& model = this->model();
    // Read once here and captured by value in the factories and updaters, so the rows of one list
    // agree with each other even if the model changes before they run.
    const CompressionSettings shown = RailScopeSettings::inEffect(model, m_scope);
    const PictureSettings own = RailScopeSettings::own(model, m_scope);
    const QString percent = FormatQualityPlan::percentText(shown.quality);
    const QString word = shown.qualityLabel();

    const bool qualityMarked = own.isSet(Field::quality);
    // Number and word are left out of the version and given to the updater instead, so a new
    // quality can be written into the row that is already there, as during a slider drag.
    list.append({QStringLiteral("value"), ownVersion(qualityMarked), 0,
                 [this, percent, word, qualityMarked] {
                     return new RailControlRow(QStringLiteral("Picture quality"), std::nullopt, qualityMarked,
                                               new RailValue(percent, word, m_store), m_store);
                 },
                 [percent, word](QWidget* widget) {
                     static_cast<RailValue*>(static_cast<RailControlRow*>(widget)->trailing())->setValue(percent, word);
                 }});

    // Home moves with the selected output, the baseline or the batch's quality, so it is worked
    // out for each list and passed both to a new slider and to an existing one.
    const double homeNow = home(model, m_scope);
    const QString spoken = FormatQualityPlan::spokenQuality(shown);
    list.append({QStringLiteral("slider"), {}, 0,
                 [this, homeNow] {
                     auto* slider = static_cast<RailSlider*>(makeSlider());
                     slider->setResetsTo(homeNow);
                     return slider;
                 },
                 [homeNow, spoken](QWidget* widget) {
                     auto* slider = static_cast<RailSlider*>(widget);
                     slider->setSpoken(spoken);
                     slider->setResetsTo(homeNow);
                     // The updater hands over no quality, since the slider reads it through its
                     // binding. This call tells it to look again, and comes last so that the
                     // spoken text and home are already the new ones.
                     slider->valueDidChange();
                 }});

    if (m_scope == RailScope::batch) {
        // One line covers pictures with their own quality or their own target. Without a summary
        // no piece is listed, so the line takes no room.
        if (const std::optional<QString> count = model.ownSettings().ownSettingsSummary(
                    QStringLiteral("quality"), {Field::quality, Field::targetBytes}, false)) {
            list.append({QStringLiteral("count"), {}, 0, [this, count] { return new RailOwnCount(*count, m_store); },
                         [count](QWidget* widget) { static_cast<RailOwnCount*>(widget)->setLine(*count); }});
        }
    } else if (qualityMarked) {
        // The batch's number alone: the word would repeat the row above.
        const QString batch = FormatQualityPlan::percentText(model.settings().quality);
        // The note has no updater; its text doubles as the version, so a changed batch quality
        // makes a different version of the piece.
        list.append({QStringLiteral("qualityNote"),
                     batch,
                     0,
                     [this, batch, &model] {
                         return new RailOwnNote(
                                 batch, [&model] { model.ownSettings().useBatchSettings(Field::quality); }, m_store);
                     },
                     {}});
    }
    // Called in both scopes, and last, because the order in the list is the order of the rows.
    addTargetPieces(list);
}

void QualitySection::addTargetPieces(QList<RailPiece>& list)
{
    AppModel& model = this->model();
    const CompressionSettings shown = RailScopeSettings::inEffect(model, m_scope);
    const bool targetMarked = RailScopeSettings::own(model, m_scope).isSet(Field::targetBytes);
    const bool on = shown.targetBytes > 0;
    list.append({QStringLiteral("fit"), ownVersion(targetMarked), FormatQualityPlan::fitRowPaddingAbove,
                 [this, targetMarked] { return makeFitRow(targetMarked); },
                 [on](QWidget* widget) {
                     static_cast<SettingsSwitch*>(static_cast<RailControlRow*>(widget)->trailing())->setOn(on);
                 }});
    // For whole bytes this is the same test as the one for the switch: at 0 the switch row stands
    // alone, from 1 byte on the size row follows it.
    if (shown.targetBytes >= 1) {
        const bool batch = m_scope == RailScope::batch;
        list.append({QStringLiteral("target"), {}, FormatQualityPlan::targetRowPaddingAbove,
                     [this, &model, batch] { return new TargetSizeRow(model, m_field, batch, m_store); },
                     [](QWidget* widget) { static_cast<TargetSizeRow*>(widget)->sync(); }});
    }
    // Does not depend on the size row above. A picture whose own choice is to have no target has
    // the field set with 0 bytes, and still gets the note with its way back to the batch's target.
    if (targetMarked) {
        const QString batch = TargetUnits::label(model.settings().targetBytes);
        list.append({QStringLiteral("targetNote"),
                     batch,
                     0,
                     [this, batch, &model] {
                         return new RailOwnNote(
                                 batch, [&model] { model.ownSettings().useBatchSettings(Field::targetBytes); },
                                 m_store);
                     },
                     {}});
    }
}

QList<RailPiece> QualitySection::pieces()
{
    // The format in effect decides which parts are listed. In the picture scope that can be the
    // picture's own format, so two pictures may show different rows.
    const FormatQualityPlan::QualityLayout layout =
        FormatQualityPlan::qualityLayout(RailScopeSettings::inEffect(model(), m_scope).format);
    QList<RailPiece> list;
    if (layout.showsQuality)
        addQualityPieces(list);
    if (layout.showsEffort) {
        // The title is settled when the effort section is made and this piece has no updater, so
        // showing or hiding it has to change the version.
        const bool showsTitle = layout.effortShowsTitle;
        list.append({QStringLiteral("effort"), showsTitle ? QStringLiteral("titled") : QString(),
                     layout.effortPaddingAbove,
                     [this, showsTitle] { return new EffortSection(model(), m_store, m_scope, showsTitle); }, {}});
    }
    return list;
}

/*
 * Describes the Format group as a list of keyed pieces, which the base class turns into widgets
 * and hands back through piece(). The choice is in the list in both scopes; the note joins it only
 * while the picture has a format of its own. Reading and writing go through the scope, so one
 * control serves the batch and the picture.
 */
#include "BrevixUI/Rail/FormatSection.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Rail/FormatQualityPlan.h"
#include "BrevixUI/Rail/RailOwnLines.h"
#include "BrevixUI/Rail/RailScopeSettings.h"
#include "BrevixUI/Rail/RailSource.h"

FormatSection::FormatSection(AppModel& model, DefaultsStore& store, RailScope scope, QWidget* parent)
    : RailSectionBody(model, parent), m_store(store), m_scope(scope)
{
    // Called here and not left to the base constructor, since the virtual pieces() reaches this
    // class only once its own construction has begun, and it needs m_store and m_scope.
    syncNow();
}

// The cast relies on the key "choice" belonging to the widget from makeChoice(); a different
// widget under that key would break it.
RailSegmented<OutputFormat>* FormatSection::choice() const
{
    return static_cast<RailSegmented<OutputFormat>*>(piece(QStringLiteral("choice")));
}

RailOwnNote* FormatSection::ownNote() const
{
    return static_cast<RailOwnNote*>(piece(QStringLiteral("note")));
}

QWidget* FormatSection::makeChoice()
{
    // The local name is a reference, so the lambdas that capture it refer to the model itself and
    // stay usable after this method returns. The model must outlive the control.
    AppModel& model = this->model();
    const RailScope scope = m_scope;
    RailBinding<OutputFormat> selection{
        [&model, scope] {
            MainThread::require(railSource);
            return RailScopeSettings::inEffect(model, scope).format;
        },
        [&model, scope](const OutputFormat& format) {
            MainThread::require(railSource);
            // The model compares for the batch; a picture always takes the choice as its own.
            if (scope == RailScope::picture)
                model.ownSettings().setOwnFormat(format);
            else
                model.settingsEditing().setFormat(format);
        }};
    return new RailSegmented<OutputFormat>(QStringLiteral("Format"), FormatQualityPlan::formatOptions(),
                                           std::move(selection), true, QStringLiteral("controlRest"), false, m_store);
}

QList<RailPiece> FormatSection::pieces()
{
    QList<RailPiece> list;
    list.append({QStringLiteral("choice"), {}, 0, [this] { return makeChoice(); },
                 [](QWidget* widget) { static_cast<RailSegmentedView*>(widget)->selectionDidChange(); }});
    // Asks whether the field is set, not whether the formats differ, so a picture that chose the
    // batch's own format still gets the note and its way back.
    if (m_scope == RailScope::picture && RailScopeSettings::own(model(), m_scope).isSet(PictureSettings::Field::format)) {
        const QString batch = label(model().settings().format);
        AppModel& model = this->model();
        // The note's text is fixed when it is built and it has no update function, unlike the
        // choice, so the batch's label is handed to the piece as well.
        list.append({QStringLiteral("note"),
                     batch,
                     0,
                     [this, batch, &model] {
                         return new RailOwnNote(
                                 batch,
                                 [&model] { model.ownSettings().useBatchSettings(PictureSettings::Field::format); },
                                 m_store);
                     },
                     {}});
    }
    return list;
}

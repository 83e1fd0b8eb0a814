/*
 * Maps a group id to a newly made section, with the scope as the difference between the batch and
 * picture variants. The widget has no parent yet, so the caller must take it over, and must expect
 * null for an id that is not matched exactly.
 */
#include "BrevixUI/Rail/FormatQualityGroups.h"

#include "BrevixUI/Rail/FormatSection.h"
#include "BrevixUI/Rail/QualitySection.h"
#include "BrevixUI/Rail/TargetSizeRow.h"

namespace FormatQualityGroups {

QWidget* body(const QString& id, AppModel& model, DefaultsStore& store, QWidget* rail)
{
    if (id == QLatin1String("format"))
        return new FormatSection(model, store, RailScope::batch);
    if (id == QLatin1String("picture.format"))
        return new FormatSection(model, store, RailScope::picture);
    if (id == QLatin1String("quality"))
        return new QualitySection(model, store, RailScope::batch, RailTargetField::of(rail));
    if (id == QLatin1String("picture.quality"))
        return new QualitySection(model, store, RailScope::picture, RailTargetField::of(rail));
    return nullptr;
}

}

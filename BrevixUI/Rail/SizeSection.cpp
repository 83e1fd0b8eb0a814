/*
 * Shows and edits shape, long edge, exact size and crop start, either for the batch's selected
 * output or for the focused picture. On a sync, pieces() reads the model into an Inputs, has
 * SizeSectionPlan choose the parts and returns a RailPiece for each; the base class then uses
 * make() for new widgets and refresh() for kept ones. The controls read and write the model
 * through bindings and callbacks, so the model stays the one source of the values. pieces() also
 * leaves m_elements and m_syncedShape for didSync(), which must therefore run after it.
 */
#include "BrevixUI/Rail/SizeSection.h"

#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/NinePoint/NinePointGrid.h"
#include "BrevixUI/Rail/LongEdgeScale.h"
#include "BrevixUI/Rail/RailOwnLines.h"
#include "BrevixUI/RailControls/CustomSizeFields.h"
#include "BrevixUI/RailControls/RailControlRow.h"
#include "BrevixUI/RailControls/RailShapePills.h"
#include "BrevixUI/RailControls/RailSlider.h"
#include "BrevixUI/SettingsRail/RailHint.h"
#include "BrevixUI/SettingsRail/RailValue.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/Rail/RailSource.h"


namespace {

const QString guide = QStringLiteral("size-and-crop");
const QString longEdgeName = QStringLiteral("Limit long edge");
const QString applyToAllName = QStringLiteral("Apply to all");
const QString cropStartName = QStringLiteral("Crop from the same spot");
// Names the grid itself and its ContractProbe tag, which make() sets and refresh() sets again, so
// the places have to share one value.
const QString cropGridID = QStringLiteral("rail.crop.anchor");

ControlHelp applyToAllHelp()
{
    return ControlHelp(QStringLiteral("One shape for the batch, or a shape per picture"),
                       QStringLiteral("On, the shape here is every picture's. Off, the shapes move to the picture "
                                      "itself. Open any image and give it its own, and the ones you have not touched "
                                      "keep their own proportions. Switching back on puts this shape on everything "
                                      "and keeps the ones you set."),
                       guide);
}

ControlHelp longEdgeHelp()
{
    const QString words = QStringLiteral("The longest side, in pixels");
    return ControlHelp(words, words, guide);
}

ControlHelp cropStartHelp()
{
    const QString words = QStringLiteral("Every crop starts here instead of the middle. Drag any single image to disagree");
    return ControlHelp(words, words, guide);
}

// Where a double-click sends the long edge: the batch's to the value of its last preset (the
// baseline), the picture's to the batch's.
HomingSlider::ExactHome exactLongEdgeHome(AppModel& model, bool batch)
{
    if (batch) {
        // Looks the selected output up at each call, so the slider follows a change of output
        // without being made again. Test and store both go through it and so speak of the same
        // output's edge.
        const auto edgeOf = [&model](const CompressionSettings& settings) {
            return OutputRows::selected(model.outputRows().selectedOutputID(), settings).maxLongEdge;
        };
        return {[&model, edgeOf] {
                    // Home is judged by the stored pixels, not by slider positions, so two edges
                    // that lie close together on the scale still count as different.
                    return edgeOf(model.settings()) == edgeOf(model.settingsEditing().qualityBaselineSettings());
                },
                [&model, edgeOf] {
                    MainThread::require(railSource);
                    model.settingsEditing().setLongEdge(edgeOf(model.settingsEditing().qualityBaselineSettings()));
                }};
    }
    return {[&model] {
                // With no settings in picture scope the batch stands on both sides and the picture
                // counts as home. With 1600 for the picture and 2048 for the batch it does not,
                // and the double-click stores 2048 through setOwnLongEdge().
                return model.ownSettings().pictureScopeSettings().value_or(model.settings()).maxLongEdge
                    == model.settings().maxLongEdge;
            },
            [&model] {
                MainThread::require(railSource);
                model.ownSettings().setOwnLongEdge(model.settings().maxLongEdge);
            }};
}

// The keys step the long edge itself, 10 px a step, and store it as they reach it.
HomingSlider::KeySteps longEdgeKeys(AppModel& model, bool batch)
{
    // The edge is read from the model at each call, so repeated presses start from the value last
    // stored. When LongEdgeScale::keyed() gives no edge, nothing is written.
    return [&model, batch](int steps) {
        MainThread::require(railSource);
        if (batch) {
            const int now = OutputRows::selected(model.outputRows().selectedOutputID(), model.settings()).maxLongEdge;
            if (const std::optional<int> edge = LongEdgeScale::keyed(now, steps))
                model.settingsEditing().setLongEdge(*edge);
            return;
        }
        const int now = model.ownSettings().pictureScopeSettings().value_or(model.settings()).maxLongEdge;
        if (const std::optional<int> edge = LongEdgeScale::keyed(now, steps))
            model.ownSettings().setOwnLongEdge(*edge);
    };
}

QString labelOrEmpty(const std::optional<QString>& label)
{
    return label.value_or(QString());
}

// The ids tie a part to its widget: the base class keeps widgets by them and part() looks them up.
// They must differ from one another and stay the same from sync to sync, or a field would lose its
// focus.
QString pieceID(SizeSectionPart part)
{
    switch (part) {
    case SizeSectionPart::applyToAll:
        return QStringLiteral("applyToAll");
    case SizeSectionPart::shapePills:
        return QStringLiteral("shapePills");
    case SizeSectionPart::shapeNote:
        return QStringLiteral("shapeNote");
    case SizeSectionPart::longEdgeRow:
        return QStringLiteral("longEdgeRow");
    case SizeSectionPart::longEdgeSlider:
        return QStringLiteral("longEdgeSlider");
    case SizeSectionPart::exactSizeNote:
        return QStringLiteral("exactSizeNote");
    case SizeSectionPart::longEdgeNote:
        return QStringLiteral("longEdgeNote");
    case SizeSectionPart::customSize:
        return QStringLiteral("customSize");
    case SizeSectionPart::sizeHint:
        return QStringLiteral("sizeHint");
    case SizeSectionPart::cropStartRow:
        return QStringLiteral("cropStartRow");
    case SizeSectionPart::cropStartGrid:
        // Leaves the switch for the return below it, so the function ends in a value on every
        // path. A part added to the enum needs a case of its own, or it would share the grid's id.
        break;
    }
    return QStringLiteral("cropStartGrid");
}

}

// What one sync knows of the model. pieces() copies it into the callbacks of its pieces, so making
// and refreshing within a sync work from the same values.
struct SizeSection::Inputs
{
    // Batch: the edited settings (the selected output's view). Picture: the settings the picture
    // is cropped and sized with.
    CompressionSettings shapeSettings;
    // Picture: its own settings over the batch's; batch: the same as shapeSettings.
    CompressionSettings inEffect;
    // The batch settings as the model holds them, without the view of a selected output; the notes
    // that name the batch's values read these.
    CompressionSettings batch;
    // Filled in picture scope alone, and empty there too when no picture is focused; planFor()
    // then plans no parts.
    std::optional<BatchItem> item;
    // Left as default-made in batch scope and when no picture is focused.
    PictureSettings own;
    // Where a double-click sends the long-edge slider.
    double home = 0;
    // Batch: pictures written at a box of their own, which the long-edge limit does not reach.
    int picturesKeepingExactSize = 0;
};

SizeSection::SizeSection(Scope scope, AppModel& model, DefaultsStore& store, QWidget* parent)
    : RailSectionBody(model, parent), m_scope(scope), m_model(model), m_store(store)
{
    setObjectName(scope == Scope::batch ? QStringLiteral("rail.size") : QStringLiteral("rail.picture.size"));
    // A control may be the one whose press led to the sync that takes it away.
    setRetiresPiecesLater(true);
    setKeepsSpaceBelow(true);
    // The lock between the custom sides is not part of Inputs. A sync brings it to the fields by
    // way of refresh(), where linkedDidChange() has them look at the binding again.
    connect(&model.framing(), &AppModelFraming::cropLocksAspectChanged, this, [this] { scheduleSync(); });
    // Called from here and not from the base constructor, because pieces() is pure virtual there
    // and reaches this class only once the base is built. The two settings above come first so
    // that they already hold for this sync.
    syncNow();
}

void SizeSection::openCropStage(AppModel& model, SizeShape shape)
{
    MainThread::require(railSource);
    // The automatic shape opens no crop, and a crop that is already open is left alone.
    if (shape == SizeShape::automatic)
        return;
    // The picture whose crop is open, else the previewed one, while still in the batch.
    if (const std::optional<BatchItem> picture = model.ownSettings().focusedPicture())
        model.setCroppingItemID(picture->id);
}

// Const for its callers, yet it keeps the count of exact-size pictures up to date between calls,
// in members that stand outside that promise. The batch branch returns early; what follows it is
// for the picture.
SizeSection::Inputs SizeSection::inputs() const
{
    Inputs now;
    now.batch = m_model.settings();
    if (m_scope == Scope::batch) {
        now.shapeSettings = OutputRows::selected(m_model.outputRows().selectedOutputID(), now.batch);
        now.inEffect = now.shapeSettings;
        // The baseline is seen through the same selected output as the settings, so home and the
        // current value belong to the same row.
        const CompressionSettings baseline =
            OutputRows::selected(m_model.outputRows().selectedOutputID(), m_model.settingsEditing().qualityBaselineSettings());
        now.home = LongEdgeScale::position(baseline.maxLongEdge);
        // Extra outputs size every delivery by their own rows; a picture's own shape has no say.
        if (!now.batch.hasOutputs()) {
            // A picture counts when its proportions are not kept and no long-edge limit is set.
            // Without kept proportions, a limit of 0 counts and a limit of 2048 does not.
            const auto keepsExactSize = [&now](const BatchItem& item) {
                const CompressionSettings effective = item.effectiveSettings(now.batch);
                return !effective.keepAspectRatio && effective.maxLongEdge <= 0;
            };
            // Asked after every snapshot: a picture is looked at again only where the snapshot
            // says it changed (or when the batch settings did), and one with no shape or
            // settings of its own has the batch's, so one such picture answers for all of them.
            if (m_exactSizeBatch != now.batch) {
                // The remembered answers were worked out against the old batch, so a change of
                // batch drops them all. This must come before follow(), which would otherwise go
                // on using them.
                m_keepsExactSize.forget();
                m_exactSizeBatch = now.batch;
            }
            const bool plainKeeps = keepsExactSize(BatchItem());
            int& count = m_picturesKeepingExactSize;
            // The count is moved along, not added up afresh: the last function adds the new answer
            // and takes off the old one. A picture without an earlier answer (null) that keeps its
            // size gives 1 - 0 = +1, one that stops keeping it gives 0 - 1 = -1, and an unchanged
            // answer gives 0. The function before it sets the count back to 0 when the following
            // starts over.
            m_keepsExactSize.follow(
                m_model.snapshot(),
                [&](const BatchItem& item) {
                    // Names what a picture can have of its own that bears on its size. A new kind
                    // of override that effectiveSettings() takes into account belongs here as
                    // well, or such a picture would be given the batch's answer.
                    const bool plain = !item.ownsShape && !item.shapeOverride && !item.customBox && item.ownSettings.isEmpty();
                    return plain ? plainKeeps : keepsExactSize(item);
                },
                [&count] { count = 0; },
                [&count](const bool* kept, bool keeps) { count += int(keeps) - int(kept && *kept); });
            now.picturesKeepingExactSize = count;
        }
        return now;
    }
    // Without a focused picture the batch settings stand in for the shape, so the later reads have
    // something valid although no part is planned.
    now.item = m_model.ownSettings().focusedPicture();
    if (now.item) {
        now.shapeSettings = now.item->effectiveSettings(now.batch);
        now.own = m_model.ownSettings().currentOwnSettings(*now.item);
    } else {
        now.shapeSettings = now.batch;
    }
    now.inEffect = m_model.ownSettings().pictureScopeSettings().value_or(now.batch);
    // The picture's home is the batch's current edge, not the preset baseline that the batch's own
    // slider goes back to.
    now.home = LongEdgeScale::position(now.batch.maxLongEdge);
    return now;
}

QList<SizeSectionElement> SizeSection::planFor(const Inputs& now) const
{
    if (m_scope == Scope::batch) {
        // The values go in by position, so their order has to match the fields of the plan's
        // input. A long edge of 0 or less is passed on as no limit.
        return SizeSectionPlan::batch({now.shapeSettings.appliesShapeToAll, now.shapeSettings.sizeShape(),
                                       now.shapeSettings.exactSizeLabel(), now.shapeSettings.cropAnchor.has_value(),
                                       now.shapeSettings.maxLongEdge > 0, now.picturesKeepingExactSize});
    }
    if (!now.item)
        return {};
    return SizeSectionPlan::picture({now.shapeSettings.sizeShape(), now.shapeSettings.exactSizeLabel(),
                                     now.item->ownsShape, now.batch.appliesShapeToAll,
                                     now.own.isSet(PictureSettings::Field::maxLongEdge)});
}

// What a part is built with and cannot change later: a different signature makes it anew.
QString SizeSection::signature(SizeSectionPart part, const Inputs& now) const
{
    // The two notes get their words when they are made and refresh() skips them, so the words are
    // their signature: when the batch's limit changes from 2048 to 1600, another text makes the
    // note anew. The row is marked as own at the same moment, hence "own" or nothing. The
    // remaining parts are updated in place and need no signature.
    switch (part) {
    case SizeSectionPart::longEdgeRow:
        return now.own.isSet(PictureSettings::Field::maxLongEdge) ? QStringLiteral("own") : QString();
    case SizeSectionPart::shapeNote:
        return label(now.batch.sizeShape());
    case SizeSectionPart::longEdgeNote:
        return LongEdgeScale::text(now.batch.maxLongEdge);
    default:
        return {};
    }
}

// Null when the part is not shown. The accessors below pass that on, since qobject_cast of null is
// null, so their callers have to test the result.
QWidget* SizeSection::part(SizeSectionPart which) const
{
    return piece(pieceID(which));
}

SettingsSwitch* SizeSection::applyToAllSwitch() const
{
    // The switch sits inside the row as its trailing widget, so two steps are needed, and a
    // missing row ends the search with null.
    auto* row = qobject_cast<RailControlRow*>(part(SizeSectionPart::applyToAll));
    return row ? qobject_cast<SettingsSwitch*>(row->trailing()) : nullptr;
}

RailShapePills* SizeSection::shapePills() const
{
    return qobject_cast<RailShapePills*>(part(SizeSectionPart::shapePills));
}

RailValue* SizeSection::longEdgeValue() const
{
    auto* row = qobject_cast<RailControlRow*>(part(SizeSectionPart::longEdgeRow));
    return row ? qobject_cast<RailValue*>(row->trailing()) : nullptr;
}

RailSlider* SizeSection::longEdgeSlider() const
{
    return qobject_cast<RailSlider*>(part(SizeSectionPart::longEdgeSlider));
}

CustomSizeFields* SizeSection::customSizeFields() const
{
    return qobject_cast<CustomSizeFields*>(part(SizeSectionPart::customSize));
}

RailHint* SizeSection::exactSizeHint() const
{
    return qobject_cast<RailHint*>(part(SizeSectionPart::sizeHint));
}

SettingsSwitch* SizeSection::cropStartSwitch() const
{
    auto* row = qobject_cast<RailControlRow*>(part(SizeSectionPart::cropStartRow));
    return row ? qobject_cast<SettingsSwitch*>(row->trailing()) : nullptr;
}

NinePointGrid* SizeSection::cropStartGrid() const
{
    return qobject_cast<NinePointGrid*>(part(SizeSectionPart::cropStartGrid));
}

QList<RailPiece> SizeSection::pieces()
{
    const Inputs now = inputs();
    // Kept as a member because didSync() needs to know whether the pills are among the parts, and
    // Inputs is gone by then.
    m_elements = planFor(now);
    m_syncedShape = now.shapeSettings.sizeShape();
    QList<RailPiece> list;
    for (const SizeSectionElement& element : std::as_const(m_elements)) {
        const SizeSectionPart which = element.part;
        // The callbacks take which and now by value, as the base class runs them after this
        // function has returned. The grid alone is held to the left; the other parts span the
        // column.
        list.append({pieceID(which), signature(which, now), element.paddingAbove,
                     [this, which, now] { return make(which, now); },
                     [this, which, now](QWidget* widget) { refresh(which, widget, now); },
                     which == SizeSectionPart::cropStartGrid ? Qt::Alignment(Qt::AlignLeft) : Qt::Alignment()});
    }
    return list;
}

void SizeSection::didSync()
{
    // In picture scope the pills' setter opens the crop stage itself, so watching the shape here
    // as well would open it a second time.
    if (m_scope != Scope::batch)
        return;
    // With the pills away the remembered shape is dropped. When they come back, the first sync
    // just notes the shape and does not take it for a change.
    if (!SizeSectionPlan::contains(m_elements, SizeSectionPart::shapePills)) {
        m_shownShape.reset();
        return;
    }
    const std::optional<SizeShape> before = m_shownShape;
    // Stored before the stage opens, so a sync that follows from opening it finds no difference
    // and does not open it again.
    m_shownShape = m_syncedShape;
    // An empty before means the pills have just appeared, so no stage opens merely because the
    // section is shown. A change back to automatic does get here, and openCropStage() turns it
    // away.
    if (before && *before != m_syncedShape)
        openCropStage(m_model, m_syncedShape);
}

// Builds the widget of one part. now supplies the first values alone; the callbacks hold the model
// instead and ask it when they run, because a widget can outlive many syncs and now would be out
// of date. The model must outlive the widgets, as it is held by reference.
QWidget* SizeSection::make(SizeSectionPart which, const Inputs& now)
{
    AppModel& model = m_model;
    const bool batch = m_scope == Scope::batch;
    QWidget* made = nullptr;
    switch (which) {
    case SizeSectionPart::applyToAll: {
        auto* toggle = new SettingsSwitch(applyToAllName, now.shapeSettings.appliesShapeToAll, [&model](bool on) {
            MainThread::require(railSource);
            model.framing().setAppliesShapeToAll(on);
        });
        made = new RailControlRow(applyToAllName, applyToAllHelp(), false, toggle, m_store);
        break;
    }
    case SizeSectionPart::shapePills: {
        RailBinding<SizeShape> selection;
        if (batch) {
            selection.get = [&model] {
                return OutputRows::selected(model.outputRows().selectedOutputID(), model.settings()).sizeShape();
            };
            // The crop stage follows from watching the shown shape, whatever changed it.
            selection.set = [&model](const SizeShape& shape) {
                MainThread::require(railSource);
                model.framing().setBatchShape(shape);
            };
        } else {
            // The focused picture is looked up at each read, so the same pills serve when the
            // focus moves to another picture. With none focused they show the batch's shape.
            selection.get = [&model] {
                const std::optional<BatchItem> item = model.ownSettings().focusedPicture();
                return (item ? item->effectiveSettings(model.settings()) : model.settings()).sizeShape();
            };
            selection.set = [&model](const SizeShape& shape) {
                MainThread::require(railSource);
                model.framing().setShape(shape);
                // After setShape(), so the crop opens on a picture that already has the new shape.
                openCropStage(model, shape);
            };
        }
        made = new RailShapePills(std::move(selection), m_store);
        break;
    }
    case SizeSectionPart::shapeNote:
        made = new RailOwnNote(label(now.batch.sizeShape()), [&model] {
            MainThread::require(railSource);
            model.framing().useBatchShape();
        }, m_store);
        break;
    case SizeSectionPart::longEdgeRow: {
        // Fixed when the row is built, which is why signature() changes with it.
        const bool own = !batch && now.own.isSet(PictureSettings::Field::maxLongEdge);
        auto* value = new RailValue(LongEdgeScale::text(now.inEffect.maxLongEdge), std::nullopt, m_store);
        made = new RailControlRow(longEdgeName, batch ? std::optional<ControlHelp>(longEdgeHelp()) : std::nullopt, own,
                                  value, m_store);
        break;
    }
    case SizeSectionPart::longEdgeSlider: {
        RailBinding<double> position;
        HomingSlider::EditingChanged editing;
        if (batch) {
            // The slider runs from 0 to 1, and LongEdgeScale turns that position into pixels and
            // back. The model holds pixels, never the position.
            position.get = [&model] {
                return LongEdgeScale::position(OutputRows::selected(model.outputRows().selectedOutputID(), model.settings()).maxLongEdge);
            };
            position.set = [&model](const double& t) {
                MainThread::require(railSource);
                model.settingsEditing().setLongEdge(LongEdgeScale::longEdge(t));
            };
            // One drag, one "Resize" step: the baseline is taken at the start and filed at the end.
            editing = [&model](bool on) {
                MainThread::require(railSource);
                // The flag is set ahead of the begin or end call, in both directions.
                // beginLongEdgeDrag() and endLongEdgeDrag() have to stay a pair.
                model.settingsEditing().setIsAdjusting(on);
                if (on)
                    model.settingsEditing().beginLongEdgeDrag();
                else
                    model.settingsEditing().endLongEdgeDrag();
            };
        } else {
            position.get = [&model] {
                return LongEdgeScale::position(
                        model.ownSettings().pictureScopeSettings().value_or(model.settings()).maxLongEdge);
            };
            position.set = [&model](const double& t) {
                MainThread::require(railSource);
                model.ownSettings().setOwnLongEdge(LongEdgeScale::longEdge(t));
            };
            // A picture's drag raises and lowers the adjusting flag and files no step through the
            // begin and end calls, which belong to the batch.
            editing = [&model](bool on) {
                MainThread::require(railSource);
                model.settingsEditing().setIsAdjusting(on);
            };
        }
        auto* slider = new RailSlider(longEdgeName, LongEdgeScale::text(now.inEffect.maxLongEdge), std::move(position),
                                      0, 1, std::nullopt, std::move(editing), now.home, m_store);
        // Home is stored as it is, not through the slider's 10 px grid: 2048 px stays 2048 px.
        slider->setExactHome(exactLongEdgeHome(model, batch));
        slider->setKeySteps(longEdgeKeys(model, batch));
        made = slider;
        break;
    }
    case SizeSectionPart::longEdgeNote:
        // Names the long edge alone, so the picture's other settings are not part of the request.
        made = new RailOwnNote(LongEdgeScale::text(now.batch.maxLongEdge), [&model] {
            MainThread::require(railSource);
            model.ownSettings().useBatchSettings(PictureSettings::Field::maxLongEdge);
        }, m_store);
        break;
    case SizeSectionPart::customSize: {
        RailBinding<bool> linked{[&model] { return model.framing().cropLocksAspect(); },
                                 [&model](const bool& on) {
                                     MainThread::require(railSource);
                                     model.framing().setCropLocksAspect(on);
                                 }};
        // The fields pass on only two positive sides no larger than a stored setting keeps.
        CustomSizeFields::Commit commit = [&model, batch](qint64 width, qint64 height) {
            MainThread::require(railSource);
            // The casts to int depend on that bound: a side above 2147483647 would not fit.
            if (batch)
                model.framing().setBatchCustomSize(int(width), int(height));
            else
                model.framing().setOwnCustomSize(int(width), int(height));
        };
        made = new CustomSizeFields(now.shapeSettings.resizeWidth, now.shapeSettings.resizeHeight, std::move(linked),
                                    std::move(commit), m_store);
        break;
    }
    case SizeSectionPart::sizeHint:
        made = new RailHint(labelOrEmpty(now.shapeSettings.exactSizeLabel()), std::nullopt, m_store);
        break;
    case SizeSectionPart::exactSizeNote:
        made = new RailHint(SizeSectionPlan::exactSizeNote(now.picturesKeepingExactSize), std::nullopt, m_store);
        break;
    case SizeSectionPart::cropStartRow: {
        auto* toggle = new SettingsSwitch(cropStartName, now.shapeSettings.cropAnchor.has_value(), [&model](bool on) {
            MainThread::require(railSource);
            // Switching on starts at the top centre whatever was chosen earlier, and switching off
            // stores no anchor at all.
            model.settingsEditing().setCropAnchor(on ? std::optional<CropAnchor>(CropAnchor::topCentre) : std::nullopt);
        });
        made = new RailControlRow(cropStartName, cropStartHelp(), false, toggle, m_store);
        break;
    }
    case SizeSectionPart::cropStartGrid: {
        RailBinding<CropAnchor> anchor{
            [&model] { return model.settings().cropAnchor.value_or(CropAnchor::topCentre); },
            [&model](const CropAnchor& chosen) {
                MainThread::require(railSource);
                model.settingsEditing().setCropAnchor(chosen);
            }};
        made = NinePointGrid::over(std::move(anchor), cropGridID, NinePointGridStyle{std::nullopt, 2, 4, true},
                                   m_store);
        ContractProbe::tag(made, cropGridID, title(now.shapeSettings.cropAnchor.value_or(CropAnchor::topCentre)));
        break;
    }
    }
    // Each case has to set made, since it is used here without a test for null. The widgets were
    // built without a parent, and from here on the section owns them.
    made->setParent(this);
    return made;
}

// Brings a kept widget up to date in place. The static casts hold because make() builds the same
// type for the same part, so a change of widget there has to be followed here. Parts with a
// binding are told to read it again; the others are handed their value.
void SizeSection::refresh(SizeSectionPart which, QWidget* widget, const Inputs& now)
{
    switch (which) {
    case SizeSectionPart::applyToAll:
        static_cast<SettingsSwitch*>(static_cast<RailControlRow*>(widget)->trailing())
            ->setOn(now.shapeSettings.appliesShapeToAll);
        break;
    case SizeSectionPart::shapePills:
        static_cast<RailShapePills*>(widget)->selectionDidChange();
        break;
    case SizeSectionPart::longEdgeRow:
        static_cast<RailValue*>(static_cast<RailControlRow*>(widget)->trailing())
            ->setValue(LongEdgeScale::text(now.inEffect.maxLongEdge), std::nullopt);
        break;
    case SizeSectionPart::longEdgeSlider: {
        auto* slider = static_cast<RailSlider*>(widget);
        // Home and the spoken text are fixed values in the slider, not bindings, so they are
        // handed over anew; the position it reads for itself.
        slider->setResetsTo(now.home);
        slider->setSpoken(LongEdgeScale::text(now.inEffect.maxLongEdge));
        slider->valueDidChange();
        break;
    }
    case SizeSectionPart::customSize: {
        auto* fields = static_cast<CustomSizeFields*>(widget);
        // The sides come from the settings just read, while the lock is read through the binding
        // made with the fields.
        fields->setCommittedSize(now.shapeSettings.resizeWidth, now.shapeSettings.resizeHeight);
        fields->linkedDidChange();
        break;
    }
    case SizeSectionPart::sizeHint:
        static_cast<RailHint*>(widget)->setHint(labelOrEmpty(now.shapeSettings.exactSizeLabel()), std::nullopt);
        break;
    case SizeSectionPart::exactSizeNote:
        static_cast<RailHint*>(widget)->setHint(SizeSectionPlan::exactSizeNote(now.picturesKeepingExactSize),
                                                std::nullopt);
        break;
    case SizeSectionPart::cropStartRow:
        static_cast<SettingsSwitch*>(static_cast<RailControlRow*>(widget)->trailing())
            ->setOn(now.shapeSettings.cropAnchor.has_value());
        break;
    case SizeSectionPart::cropStartGrid:
        // The tag carries the name of the chosen spot, so it is renewed together with the
        // selection.
        ContractProbe::tag(widget, cropGridID, title(now.shapeSettings.cropAnchor.value_or(CropAnchor::topCentre)));
        static_cast<NinePointGrid*>(widget)->selectionDidChange();
        break;
    // Nothing to update: other words change the signature, and the note is made anew.
    case SizeSectionPart::shapeNote:
    case SizeSectionPart::longEdgeNote:
        break;
    }
}

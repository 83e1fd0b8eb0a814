/*
 * Builds the QR section's rows and keeps them in step with the open edit. The controls read
 * through shownMark() and write through edit(), writeLabel() or writeInitials(), which hand the
 * change to the model. The model's change signal then asks m_refresh for a refresh, and that ends
 * in sync(), where the plan is remade and the controls are told to read again. The font row is the
 * exception: it carries its own binding to the model.
 */
#include "BrevixUI/WatermarkEditor/QRSection.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/RailControls/RowPadding.h"
#include "BrevixUI/SettingsParts/SettingLine.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/WatermarkEditor/EditorSlots.h"
#include "BrevixUI/WatermarkEditor/FieldPutBack.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"

#include <QHBoxLayout>
#include <cmath>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr const char* qrSource = "BrevixUI/WatermarkEditor/QRSection";
constexpr int captionGap = 8;
const QString track = QStringLiteral("controlRest");

// "Shape" or "Centre" in a 58-wide box (growing with the text, as the Colour row's word does),
// then its choice stretching over the rest of the row; under the caption, the row's whole width,
// where its words would not fit beside it (and then the other row's too: the captions sit alike).
QWidget* choiceRow(const QString& caption, QWidget* control, DefaultsStore& store, QWidget* parent, SettingLine** line)
{
    auto* row = new QWidget(parent);
    auto* words = new RailTextLine(caption, {13}, RailTextLine::Ink::text1, store, row);
    // The width is rounded up so that a fraction never cuts the caption: at a text factor of 1.25,
    // 58 becomes 72.5 and the box gets 73. The store is held by reference and must outlive the
    // caption.
    const auto fit = [words, &store] {
        words->setMinimumWidth(int(std::ceil(QRSectionPlan::captionWidth * TextScale::factor(store))));
    };
    fit();
    TextScale::follow(words, store, fit);
    control->setParent(row);
    *line = new SettingLine(words, control, captionGap, row);
    return row;
}

}

QRSection::QRSection(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    MainThread::require(qrSource);
    DefaultsStore& store = model.defaults();
    setObjectName(QStringLiteral("editor.watermark.qrSection"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    // The field holds no address of its own. The first function reads the mark afresh each time,
    // the second writes the text into the edit, and both capture this section.
    m_address = new RailField(QRSectionText::address, QRSectionText::addressPlaceholder,
                              {[this] { return shownMark().address; },
                               [this](const QString& text) { edit([&text](Watermark& mark) { mark.address = text; }); }},
                              std::nullopt, store);
    m_address->setObjectName(QStringLiteral("editor.watermark.address"));
    rows->addWidget(RowPadding::above(m_address, rowGap, this));

    // Writes go through writeLabel() and not edit(), because the model may turn a label down and
    // the field must then show what was kept.
    m_label = new RailField(QRSectionText::label, QRSectionText::label, {[this] { return shownMark().label; },
                                                                          [this](const QString& text) { writeLabel(text); }},
                            std::nullopt, store);
    m_label->setObjectName(QStringLiteral("editor.watermark.label"));
    rows->addWidget(RowPadding::above(m_label, rowGap, this));

    m_shape = new RailSegmented<Watermark::QRShape>(
        QRSectionText::shape, QRSectionPlan::shapeOptions(),
        {[this] { return shownMark().qrShape; },
         [this](const Watermark::QRShape& shape) { edit([shape](Watermark& mark) { mark.qrShape = shape; }); }},
        true, track, false, store);
    m_shape->setObjectName(QStringLiteral("editor.watermark.shape"));
    // Filled by choiceRow() through its last argument. Both lines are needed as pointers because
    // they can only be tied together once the second row exists.
    SettingLine* shapeLine = nullptr;
    rows->addWidget(RowPadding::above(choiceRow(QRSectionText::shape, m_shape, store, nullptr, &shapeLine), rowGap, this));

    m_centre = new RailSegmented<Watermark::QRCentre>(
        QRSectionText::centre, QRSectionPlan::centreOptions(),
        {[this] { return shownMark().qrCentre; },
         [this](const Watermark::QRCentre& centre) { edit([centre](Watermark& mark) { mark.qrCentre = centre; }); }},
        true, track, false, store);
    m_centre->setObjectName(QStringLiteral("editor.watermark.centre"));
    SettingLine* centreLine = nullptr;
    rows->addWidget(RowPadding::above(choiceRow(QRSectionText::centre, m_centre, store, nullptr, &centreLine), rowGap, this));
    SettingLine::alignTogether({shapeLine, centreLine});

    // The initials field and the font row share one box, so a single setVisible() in sync() hides
    // both together with the gaps above them.
    m_initialsRows = new QWidget(this);
    auto* initialsColumn = new QVBoxLayout(m_initialsRows);
    initialsColumn->setContentsMargins(0, 0, 0, 0);
    initialsColumn->setSpacing(0);
    m_initials = new RailField(QRSectionText::initials, QRSectionText::initials,
                               {[this] { return shownMark().initials; }, [this](const QString& text) { writeInitials(text); }},
                               std::nullopt, store);
    m_initials->setObjectName(QStringLiteral("editor.watermark.initials"));
    initialsColumn->addWidget(RowPadding::above(m_initials, rowGap, m_initialsRows));
    m_fontRow = EditorSlots::fontRow(model, EditorSlots::FontTarget::initials, nullptr);
    initialsColumn->addWidget(RowPadding::above(m_fontRow, rowGap, m_initialsRows));
    rows->addWidget(m_initialsRows);

    // Changes of the edit only request a refresh; the work itself is in sync(), which m_refresh
    // calls.
    m_refresh = new PlanRefresh(this, [this] { sync(); });
    connect(&model, &AppModel::editingWatermarkChanged, this,
            [this] { m_refresh->request(); });
    // Run directly once, so that the plan and the visibility of the initials rows are right before
    // any change arrives.
    sync();
}

void QRSection::syncNow()
{
    // The request comes first so that flush() has a refresh to run even when no change of the edit
    // has asked for one.
    m_refresh->request();
    m_refresh->flush();
}

Watermark QRSection::shownMark() const
{
    // Without an edit the section reads the panel's fallback (the text starter); writes go nowhere.
    const std::optional<WatermarkEditing>& editing = m_model.editingWatermark();
    return editing ? editing->mark : Watermark::starter(Watermark::Kind::text);
}

// Changes a copy of the whole edit and sets it back, so whatever the change leaves alone, such as
// the photo index, stays as it was. The change runs before this returns, which is why callers may
// capture their text by reference. Without an open edit nothing is written.
template <typename Edit>
void QRSection::edit(Edit change)
{
    MainThread::require(qrSource);
    std::optional<WatermarkEditing> editing = m_model.editingWatermark();
    if (!editing)
        return;
    change(editing->mark);
    m_model.setEditingWatermark(editing);
}

// The model decides whether the label is taken, so the mark is read again after the call and the
// field is compared with what was really kept.
void QRSection::writeLabel(const QString& typed)
{
    MainThread::require(qrSource);
    // Checked first because shownMark() falls back to the starter without an edit, and the typed
    // text would then be compared with the starter's label.
    if (!m_model.editingWatermark())
        return;
    m_model.watermarkEditing().setEditingQRLabel(typed);
    FieldPutBack::ifRefused(m_label->editor(), typed, shownMark().label);
}

void QRSection::writeInitials(const QString& typed)
{
    MainThread::require(qrSource);
    if (!m_model.editingWatermark())
        return;
    // Cut before writing, so the mark never receives more than the limit from this field: "ABCDE"
    // is stored as "ABCD", and the next line gives the field the chance to drop the "E".
    const QString kept = QRSectionPlan::keptInitials(typed);
    edit([&kept](Watermark& mark) { mark.initials = kept; });
    FieldPutBack::ifRefused(m_initials->editor(), typed, kept);
}

void QRSection::sync()
{
    MainThread::require(qrSource);
    m_plan = QRSectionPlan::make(shownMark());
    m_address->textDidChange();
    m_label->textDidChange();
    m_initials->textDidChange();
    m_shape->selectionDidChange();
    m_centre->selectionDidChange();
    // Choosing another centre only hides these rows. The edit changes qrCentre alone, so the
    // initials stay in the mark and come back when that centre is chosen again.
    m_initialsRows->setVisible(m_plan.showsInitials);
}

/*
 * Redraws the group from a state computed afresh from the model. Clicks call model operations and
 * leave the widgets here alone; the model's signals then request a redraw, and sync applies the
 * new state. The setup button, pop-up and actions row are built once and shown or hidden, while
 * the count line and the note are created and deleted as the state asks. The scope, fixed at
 * construction, decides whether a pick is written for the batch or for the picture.
 */
#include "BrevixUI/Rail/WatermarkSection.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Rail/RailOwnLines.h"
#include "BrevixUI/WatermarkChooser/WatermarkActionsRow.h"
#include "BrevixUI/WatermarkChooser/WatermarkPopupButton.h"
#include "BrevixUI/WatermarkChooser/WatermarkSetupButton.h"
#include "BrevixUI/Rail/RailSource.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"

#include <QVBoxLayout>

WatermarkSection::WatermarkSection(AppModel& model, DefaultsStore& store, WatermarkSectionScope scope, QWidget* parent)
    : QWidget(parent), m_model(model), m_store(store), m_scope(scope)
{
    MainThread::require(railSource);
    setObjectName(scope == WatermarkSectionScope::batch ? QStringLiteral("rail.watermark.section")
                                                        : QStringLiteral("rail.picture.watermark.section"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    const auto newMark = [this] {
        MainThread::require(railSource);
        m_model.watermarkEditing().newWatermark();
    };
    m_setup = new WatermarkSetupButton(newMark, store, this);
    m_popup = new WatermarkPopupButton({}, QString(), [this](const std::optional<QUuid>& id) { pick(id); }, newMark, store, this);
    // Starts with no watermark picked; the sync at the end of the constructor supplies the one in
    // use.
    m_actions = new WatermarkActionsRow(
        std::nullopt,
        [this](const QUuid& id) {
            MainThread::require(railSource);
            m_model.watermarkEditing().editWatermark(id);
        },
        [this](const QUuid& id) {
            MainThread::require(railSource);
            m_model.watermarkEditing().duplicateWatermark(id);
        },
        [this](const QUuid& id) {
            MainThread::require(railSource);
            m_model.watermarks().deleteWatermark(id);
        },
        store, this);
    m_column->addWidget(m_setup);
    m_column->addWidget(m_popup);
    m_column->addWidget(m_actions);

    m_refresh = new PlanRefresh(this, [this] { sync(); });
    // Signals request a redraw instead of calling sync directly, which could delete the note while
    // its own "Use batch" callback is still running.
    const auto later = [this] { m_refresh->request(); };
    connect(&model, &AppModel::settingsChanged, this, later);
    connect(&model.watermarks(), &AppModelWatermarks::savedWatermarksChanged, this, later);
    new SnapshotPace(model, this, later); // a running batch's snapshots a few times a second
    connect(&model.ownSettings(), &AppModelOwnSettings::heldOwnSettingsChanged, this, later);
    connect(&model, &AppModel::previewItemIDChanged, this, later);
    connect(&model, &AppModel::croppingItemIDChanged, this, later);
    // Called directly so that the section has its content as soon as it is built, without waiting
    // for a signal.
    sync();
}

void WatermarkSection::syncNow()
{
    // Requested first so that flush has a redraw to run even when no model signal came before.
    m_refresh->request();
    m_refresh->flush();
}

void WatermarkSection::setEditorAvailable(bool available)
{
    m_setup->setEditorAvailable(available);
}

void WatermarkSection::pick(const std::optional<QUuid>& id)
{
    MainThread::require(railSource);
    // A picture's pick goes to its own settings and leaves the batch's choice alone. An empty id
    // is passed on like any other.
    if (m_scope == WatermarkSectionScope::picture)
        m_model.ownSettings().pickOwnWatermark(id);
    else
        m_model.watermarks().pickWatermark(id);
}

void WatermarkSection::sync()
{
    MainThread::require(railSource);
    // Stored before any widget is touched, so every part below draws from the same reading of the
    // model.
    m_state = WatermarkSectionPlan::state(m_model, m_scope);
    m_setup->setVisible(m_state.showsSetup);
    m_popup->setVisible(!m_state.showsSetup);
    m_actions->setVisible(!m_state.showsSetup);
    // Given on every redraw, also when nothing changed: the menu follows the model, not the last click.
    m_popup->setRows(m_state.rows, m_state.title, [this](const std::optional<QUuid>& id) { pick(id); }, [this] {
        MainThread::require(railSource);
        m_model.watermarkEditing().newWatermark();
    });
    if (m_scope == WatermarkSectionScope::batch)
        ContractProbe::tag(m_popup, QStringLiteral("rail.watermark.picker"), m_state.title);
    m_actions->setPicked(m_state.inUse);

    // An existing count line only gets new text. When the state has none, the widget is deleted
    // and its QPointer turns null by itself, so a later sync knows to build a new one; deleting a
    // null pointer does nothing.
    if (m_state.countLine) {
        if (m_count)
            m_count->setLine(*m_state.countLine);
        else {
            m_count = new RailOwnCount(*m_state.countLine, m_store, this);
            m_column->addWidget(m_count);
        }
    } else
        delete m_count.data();

    // A missing note counts as no label, whatever m_noteLabel still holds from before. The same
    // label again leaves the note in place, a different one replaces the widget, and none removes
    // it.
    if (m_state.batchLabel != (m_note ? std::optional<QString>(m_noteLabel) : std::nullopt)) {
        delete m_note.data();
        if (m_state.batchLabel) {
            // Kept for the comparison at the next sync; with a stale label here, the note would be
            // rebuilt on each redraw.
            m_noteLabel = *m_state.batchLabel;
            m_note = new RailOwnNote(
                m_noteLabel,
                [this] {
                    MainThread::require(railSource);
                    m_model.ownSettings().useBatchSettings(PictureSettings::Field::watermark);
                },
                m_store, this);
            m_column->addWidget(m_note);
        }
    }
}

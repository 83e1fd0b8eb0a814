/*
 * Keeps a column of widgets in step with the list of pieces a section derives from the model.
 * Model signals lead to scheduleSync(), which folds a burst of them into one syncNow() on a later
 * turn of the event loop. A sync matches pieces to existing widgets by id and version, reuses,
 * updates or replaces them, and lays the column out again only when something was made or moved.
 * The constructor only connects, so the column stays empty until the first sync.
 */
#include "BrevixUI/Rail/RailSectionBody.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Rail/RailSource.h"

#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

RailSectionBody::RailSectionBody(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    MainThread::require(railSource);
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    const auto later = [this] { scheduleSync(); };
    connect(&model, &AppModel::settingsChanged, this, later);
    connect(&model.outputRows(), &AppModelOutputRows::selectedOutputIDChanged, this, later);
    connect(&model, &AppModel::railScopeChanged, this, later);
    connect(&model, &AppModel::previewItemIDChanged, this, later);
    connect(&model, &AppModel::croppingItemIDChanged, this, later);
    connect(&model.ownSettings(), &AppModelOwnSettings::heldOwnSettingsChanged, this, later);
    // A running batch's snapshots a few times a second (each section reads every picture).
    new SnapshotPace(model, this, later);
    connect(&model.settingsEditing(), &AppModelSettings::qualityBaselineSettingsChanged, this, later);
}

void RailSectionBody::scheduleSync()
{
    MainThread::require(railSource);
    if (m_syncPending)
        return;
    m_syncPending = true;
    // The timer is bound to this object, so it lapses if the body is destroyed first. The flag is
    // tested again because a direct syncNow() in between has already done the work.
    QTimer::singleShot(0, this, [this] {
        if (m_syncPending)
            syncNow();
    });
}

void RailSectionBody::syncNow()
{
    MainThread::require(railSource);
    // Cleared before the work starts, so that a change signalled during the sync schedules another
    // one.
    m_syncPending = false;
    willSync();
    const QList<RailPiece> next = pieces();

    QHash<QString, QPointer<QWidget>> kept;
    bool made = false;
    for (const RailPiece& piece : next) {
        // Taking each widget out leaves in m_widgets only those whose piece is gone, which are
        // retired after the loop.
        QPointer<QWidget> widget = m_widgets.take(piece.id);
        const auto before = std::find_if(m_shown.cbegin(), m_shown.cend(),
                                         [&piece](const RailPiece& shown) { return shown.id == piece.id; });
        // A changed version means the widget cannot be updated in place: it is retired and made
        // anew. With the same version it is kept and handed to the piece's update, if it has one.
        if (widget && (before == m_shown.cend() || before->version != piece.version)) {
            retire(widget);
            widget = nullptr;
        }
        if (!widget) {
            widget = piece.make();
            widget->setParent(this);
            made = true;
        } else if (piece.update) {
            piece.update(widget);
        }
        kept.insert(piece.id, widget);
    }
    for (const QPointer<QWidget>& gone : std::as_const(m_widgets))
        retire(gone);
    m_widgets = kept;

    // Adding, removing or reordering pieces makes the lists differ, as does a padding going from 8
    // to 12, even when no widget was made.
    const bool samePlaces = std::equal(next.cbegin(), next.cend(), m_shown.cbegin(), m_shown.cend(),
                                       [](const RailPiece& a, const RailPiece& b) {
                                           return a.id == b.id && a.paddingAbove == b.paddingAbove
                                               && a.alignment == b.alignment;
                                       });
    if (made || !samePlaces) {
        // The widgets stay; only their places and the room above them are laid out again.
        while (m_stack->count() > 0)
            delete m_stack->takeAt(0);
        for (const RailPiece& piece : next) {
            if (piece.paddingAbove > 0)
                m_stack->addSpacing(piece.paddingAbove);
            QWidget* widget = m_widgets.value(piece.id);
            m_stack->addWidget(widget, 0, piece.alignment);
            // A widget given a new parent stays hidden until it is shown explicitly.
            widget->show();
        }
        // The stretch takes up the spare height, so the pieces stay together at the top.
        if (m_keepsSpaceBelow)
            m_stack->addStretch(1);
    }
    // Stored before didSync(), so that lookups made there see the new pieces.
    m_shown = next;
    didSync();
}

void RailSectionBody::retire(QWidget* widget) const
{
    if (!widget)
        return;
    // Deferred deletion lets a widget finish handling an event of its own that led to this sync;
    // hiding it takes it off the screen at once.
    if (m_retiresLater) {
        widget->hide();
        widget->deleteLater();
    } else
        delete widget;
}

QWidget* RailSectionBody::piece(const QString& id) const
{
    return m_widgets.value(id).data();
}

QStringList RailSectionBody::pieceIDs() const
{
    QStringList ids;
    for (const RailPiece& piece : m_shown)
        ids.append(piece.id);
    return ids;
}

// An unknown id gives 0, the same as a piece with no padding.
int RailSectionBody::paddingAbove(const QString& id) const
{
    for (const RailPiece& piece : m_shown) {
        if (piece.id == id)
            return piece.paddingAbove;
    }
    return 0;
}

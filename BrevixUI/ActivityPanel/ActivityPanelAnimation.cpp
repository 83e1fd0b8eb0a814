#include "BrevixUI/ActivityPanel/ActivityPanel.h"

#include "BrevixUI/ActivityPanel/ActivityStyle.h"

#include "DesignKit/Environment/DesignEnvironment.h"

#include <QVariantAnimation>

// The panel's moving parts: the ring's arc, the runner and the breathing halo while shown, and the
// compressing block's and the newest rows' moves between plans.

void ActivityPanel::setUpMotion()
{
    // The moving parts. The arc's animation eases out; the runner sweeps linearly and starts
    // again; the halo swells and subsides.
    m_ring->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_ring, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toDouble();
        redraw();
    });
    m_runner->setStartValue(0.0);
    m_runner->setEndValue(1.0);
    m_runner->setDuration(1400);
    m_runner->setLoopCount(-1);
    connect(m_runner, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toDouble();
        redraw();
    });
    m_breath->setKeyValueAt(0, 1.0);
    m_breath->setKeyValueAt(0.5, ActivityStyle::haloBreath);
    m_breath->setKeyValueAt(1, 1.0);
    m_breath->setDuration(2200);
    m_breath->setEasingCurve(QEasingCurve::InOutSine);
    m_breath->setLoopCount(-1);
    connect(m_breath, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_halo = value.toDouble();
        redraw();
    });

    // The compressing block and the rows come and go in one short ease-out move each.
    for (QVariantAnimation* move : {m_block, m_rows}) {
        move->setDuration(ActivityMotion::durationMs);
        move->setEasingCurve(QEasingCurve::OutCubic);
    }
    connect(m_block, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_blockProgress = value.toDouble();
        place();
        redraw();
    });
    // Gone: the runner that swept on while the block left stops.
    connect(m_block, &QAbstractAnimation::finished, this, [this] { startMotion(false); });
    m_rows->setStartValue(0.0);
    m_rows->setEndValue(1.0);
    connect(m_rows, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_rowsProgress = value.toDouble();
        place();
        redraw();
    });
}

bool ActivityPanel::reduceMotion() const
{
    return DesignEnvironment::values(this).reduceMotion;
}

bool ActivityPanel::breathing() const
{
    return m_breath->state() == QAbstractAnimation::Running;
}

void ActivityPanel::moveBlocks(const ActivityPlan::Plan& previous)
{
    if (m_plan.compressing)
        m_blockText = *m_plan.compressing;
    if (!m_animated || !m_onScreen) {
        settleBlocks();
        return;
    }
    const double target = m_plan.compressing ? 1 : 0;
    const bool running = m_block->state() == QAbstractAnimation::Running;
    if (running ? m_block->endValue().toDouble() != target : m_blockProgress != target) {
        // Turned back half-way: from where it is now.
        m_block->stop();
        m_block->setStartValue(m_blockProgress);
        m_block->setEndValue(target);
        m_block->start();
    }
    // The rows move when the newest result changes; with reduced motion they change at once.
    const auto newest = [](const ActivityPlan::Plan& plan) {
        return plan.recent.isEmpty() ? QUuid() : plan.recent.first().entry.id;
    };
    if (reduceMotion()) {
        m_rows->stop();
        m_rowsFrom = m_plan.recent;
        m_rowsProgress = 1;
    } else if (newest(previous) != newest(m_plan)) {
        m_rows->stop();
        m_rowsFrom = previous.recent;
        m_rowsProgress = 0;
        m_rows->start();
    }
}

void ActivityPanel::settleBlocks()
{
    m_block->stop();
    m_rows->stop();
    m_blockProgress = m_plan.compressing ? 1 : 0;
    m_rowsFrom = m_plan.recent;
    m_rowsProgress = 1;
}

ActivityMotion::BlockFrame ActivityPanel::compressingFrame() const
{
    return ActivityMotion::block(compressingColumn(), m_blockProgress, !reduceMotion());
}

ActivityMotion::RowsFrame ActivityPanel::recentFrame() const
{
    if (m_rowsProgress >= 1)
        return ActivityMotion::rows(m_plan.recent, m_plan.recent, recentRowHeight(), 1);
    return ActivityMotion::rows(m_rowsFrom, m_plan.recent, recentRowHeight(), m_rowsProgress);
}

void ActivityPanel::startMotion(bool onShow)
{
    const bool still = reduceMotion();
    if (onShow) {
        // The arc grows from the top each time the panel comes on screen.
        m_ring->stop();
        m_shown = 0;
        if (m_animated && !still) {
            m_ring->setDuration(700);
            m_ring->setStartValue(0.0);
            m_ring->setEndValue(m_plan.ring.fraction);
            m_ring->start();
        } else {
            m_shown = m_plan.ring.fraction;
        }
    }
    if ((m_plan.compressing || m_blockProgress > 0) && !still) {
        if (m_runner->state() != QAbstractAnimation::Running)
            m_runner->start();
    } else {
        m_runner->stop();
        m_phase = 0; // at rest at the leading end
    }
    if (m_plan.busy && !still) {
        if (m_breath->state() != QAbstractAnimation::Running)
            m_breath->start();
    } else {
        m_breath->stop();
        m_halo = 1;
    }
    redraw();
}

void ActivityPanel::stopMotion()
{
    m_ring->stop();
    m_runner->stop();
    m_breath->stop();
    m_halo = 1;
}

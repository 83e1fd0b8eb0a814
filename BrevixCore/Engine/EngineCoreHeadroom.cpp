// Quality-headroom checks: once the batch has gone quiet, each ready picture without a suggested
// remedy is measured once per settings version, one picture at a time, and the answer becomes
// its advice. The measure runs outside the engine; its answer counts only while the settings it
// was measured under are still in force.

#include "BrevixCore/Engine/EngineCore.h"

#include "BrevixCore/Pipeline/Quality/QualityHeadroom.h"

void EngineCore::setMeasuresHeadroom(bool on)
{
    if (on == m_measuresHeadroom)
        return;
    m_measuresHeadroom = on;
    if (on)
        runHeadroomChecks();
}

void EngineCore::runHeadroomChecks()
{
    if (!m_measuresHeadroom || m_headroomBusy || m_running != 0 || !m_queue.isEmpty() || isAdding())
        return;
    const auto due = std::find_if(m_order.cbegin(), m_order.cend(), [this](int id) {
        const auto found = m_items.constFind(id);
        return !m_headroomAsked.contains(id) && found != m_items.cend() && found->status.is(ItemStatus::Kind::ready)
            && !(found->diagnosis && found->diagnosis->remedy);
    });
    if (due == m_order.cend())
        return;
    const BatchItem& item = m_items[*due];
    m_headroomAsked.insert(item.id);
    m_headroomBusy = true;
    HeadroomCheck check{item.id, m_settingsVersion, item.sourceURL, item.effectiveSettings(m_settings),
                        m_services.headroom ? m_services.headroom : &QualityHeadroom::diagnosis};
    if (m_headroomLauncher)
        m_headroomLauncher(std::move(check));
}

void EngineCore::finishHeadroom(int id, int settingsVersion, const std::optional<Diagnosis>& answer)
{
    m_headroomBusy = false;
    if (settingsVersion != m_settingsVersion) {
        // Measured under settings no longer in force: measure again under the new ones.
        m_headroomAsked.remove(id);
    } else if (answer) {
        const auto found = m_items.find(id);
        if (found != m_items.end() && found->status.is(ItemStatus::Kind::ready)
            && !(found->diagnosis && found->diagnosis->remedy)) {
            found->diagnosis = answer;
            publish();
        }
    }
    runHeadroomChecks();
}

#pragma once
// The app model's measuring area: the view preferences (live sizes of the open picture, sizes in
// the grid) read from and written to their store (AppModelViewPrefs.cpp); measuring the open
// picture, the pictures looked at and the grid's pictures, which the engine compresses only to
// show their size, and the snapshot as the user should see it; the work the user asked for and
// the finished batch's totals (AppModelMeasuring.cpp). Reached through AppModel::measuring().

#include "BrevixUI/AppModel/AppModelArea.h"
#include "BrevixUI/AppModel/AppModelTypes.h"
#include "BrevixUI/AppModel/GridSizes.h"

#include "BrevixCore/Batch/BatchSnapshot.h"

#include <QSet>

#include <chrono>
#include <memory>
#include <optional>

class DefaultsStore;

class AppModelMeasuring final : public AppModelArea
{
    Q_OBJECT
public:
    using BatchTotals = AppModelTypes::BatchTotals;
    using AskedWorkProgress = AppModelTypes::AskedWorkProgress;
    using TaskHandle = AppModelTypes::TaskHandle;

    using AppModelArea::AppModelArea;

    // Reads the four view preferences from the store (absent or unreadable values take their
    // defaults), running each one's follow-up without writing anything back; from then on every
    // change of one is written to the store.
    void loadViewPreferences(std::shared_ptr<DefaultsStore> store);
    // The value last handed to the engine, else the stored preference (true unless a Boolean false).
    bool compressOnDropInForce() const;
    // Measures the open picture (cropping, else previewed) once it has stayed open for liveSettle;
    // a new call replaces the pending one.
    void scheduleLiveMeasure();
    // Asks the engine to compress a queued, unmeasured picture only to show its size.
    void askLiveMeasure(int id);
    // Takes back the live ask of a picture closed before its compression started.
    void withdrawLiveAsk(int id);
    // Measures the picture the user looks at (stepping or comparing), whatever the preferences.
    void markMeasured(int id);
    // Every queued picture at once, while the grid shows sizes.
    void measureForGridSizes();
    // Whether a picture the engine just took a change of is measured again (the open picture, or
    // any while the grid shows sizes).
    bool wantsRemeasure(int id) const;
    // The snapshot as the user should see it: pictures compressed only to be looked at show as
    // still queued.
    BatchSnapshot maskedSnapshot(const BatchSnapshot& snapshot) const;
    // Pictures being compressed or ready that are the user's work: what quitting would lose.
    int unsavedCount() const;
    // Done, total and working over the pictures that are the user's own work.
    AskedWorkProgress askedWorkProgress() const;
    // Keeps the totals of the finished batch until its set of pictures changes.
    void updateLastBatchTotals();

    // Stored properties; the writers tell observers only of a real change.
    const QSet<int>& measuringNow() const { return use(m_measuringNow); }
    bool liveSizesWhenOpened() const { return use(m_liveSizesWhenOpened); }
    GridSizes gridSizes() const { return use(m_gridSizes); }
    const std::shared_ptr<DefaultsStore>& viewPreferences() const { return use(m_viewPreferences); }
    std::chrono::milliseconds liveSettle() const { return use(m_liveSettle); }
    const TaskHandle& liveMeasureTask() const { return use(m_liveMeasureTask); }
    const QSet<int>& liveAsks() const { return use(m_liveAsks); }
    const TaskHandle& askChain() const { return use(m_askChain); }
    const std::optional<BatchTotals>& lastBatchTotals() const { return use(m_lastBatchTotals); }
    bool askedWorkSeen() const { return use(m_askedWorkSeen); }
    const QSet<int>& lookedAtOnly() const { return use(m_lookedAtOnly); }
    const QSet<int>& changedSinceLooked() const { return use(m_changedSinceLooked); }
    void setMeasuringNow(QSet<int> value);
    void setLiveSizesWhenOpened(bool value);
    void setGridSizes(GridSizes value);
    void setViewPreferences(std::shared_ptr<DefaultsStore> value);
    void setLiveSettle(std::chrono::milliseconds value);
    void setLiveMeasureTask(TaskHandle value);
    void setLiveAsks(QSet<int> value);
    void setAskChain(TaskHandle value);
    void setLastBatchTotals(std::optional<BatchTotals> value);
    void setAskedWorkSeen(bool value);
    void setLookedAtOnly(QSet<int> value);
    void setChangedSinceLooked(QSet<int> value);

signals:
    void measuringNowChanged();
    void liveSizesWhenOpenedChanged();
    void gridSizesChanged();
    void viewPreferencesChanged();
    void liveSettleChanged();
    void liveMeasureTaskChanged();
    void liveAsksChanged();
    void askChainChanged();
    void lastBatchTotalsChanged();
    void askedWorkSeenChanged();
    void lookedAtOnlyChanged();
    void changedSinceLookedChanged();

private:
    friend class AppModel;

    QSet<int> m_measuringNow;
    bool m_liveSizesWhenOpened{true};
    GridSizes m_gridSizes{GridSizes::off};
    std::shared_ptr<DefaultsStore> m_viewPreferences;
    std::chrono::milliseconds m_liveSettle{330};
    TaskHandle m_liveMeasureTask;
    QSet<int> m_liveAsks;
    TaskHandle m_askChain;
    std::optional<BatchTotals> m_lastBatchTotals;
    bool m_askedWorkSeen{false};
    QSet<int> m_lookedAtOnly;
    QSet<int> m_changedSinceLooked;
};

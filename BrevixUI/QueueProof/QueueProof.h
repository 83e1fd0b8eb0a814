// The design proof of the list rows: nine fixed sample rows drawn with the real QueueRow, without
// a model, a batch or a thumbnail cache, so that every state of a row (queued, compressed,
// changed since the last save, with or without advice, with the own-settings tag, skipped,
// unreadable, several pictures sharing one piece of advice) can be looked at. The page is 932 pt
// of rows with 24 pt of "canvas" at each side. The application's windows never show it.
#pragma once

#include "BrevixCore/Input/Diagnosis.h"
#include "BrevixUI/QueueRow/QueueRowPlan.h"

#include <QList>
#include <QWidget>

#include <optional>

class DefaultsStore;
class QueueRow;

struct QueueProofSwitches
{
    bool showsDiagnosis = false;
    bool processed = false;
    bool changedSinceSave = false;
    bool ownSettings = false;
};

struct QueueProofSample
{
    QString name;
    qint64 was = 0;
    std::optional<qint64> now;
    Diagnosis::Verdict verdict = Diagnosis::Verdict::none;
    QString finding;
    QString status; // the row's word once processed
    std::optional<Remedy> remedy;
    bool warns = false;
};

namespace QueueProofRows {

inline constexpr double sidePadding = 24;

// The nine samples, built once.
const QList<QueueProofSample>& samples();
// The word a sample's row shows under the switches.
QString statusWord(const QueueProofSwitches& switches, const QueueProofSample& sample, int index);
// How many samples share this one's finding and remedy, itself included.
int sharedWith(const QueueProofSample& sample);
// The row's values under the switches.
QueueRowValues sampleRow(const QueueProofSwitches& switches, int index);

}

class QueueProof : public QWidget {
    Q_OBJECT

public:
    QueueProof(DefaultsStore& store, const QueueProofSwitches& switches, QWidget* parent = nullptr);

    QList<QueueRow*> rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QueueRow*> m_rows;
};

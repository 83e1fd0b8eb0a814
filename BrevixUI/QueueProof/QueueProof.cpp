/*
 * Builds a page of list rows from a fixed table of samples. The constructor goes through samples()
 * by index and asks sampleRow() for each row's values, which in turn uses statusWord(),
 * sharedWith() and markOf(). The switches are read only while the rows are built, so another
 * combination needs a new page. The index matters beyond the lookup: it also picks which rows are
 * selected, changed or have their own settings.
 */
#include "BrevixUI/QueueProof/QueueProof.h"

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixUI/PictureMarks/FileMark.h"
#include "BrevixUI/QueueRow/QueueRow.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QPainter>
#include <QVBoxLayout>

namespace QueueProofRows {

const QList<QueueProofSample>& samples()
{
    using V = Diagnosis::Verdict;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Reordering the entries changes the proof, because statusWord() and sampleRow() refer
    // to rows by position.
    static const QList<QueueProofSample> list{
        {"hero-shot-web.jpg", 4812000, 1110000, V::win, "Photo saved as PNG", "Ready", Remedy::useJPEG(), false},
        {"banner-4032.jpg", 2954000, 640000, V::win, "Very large (4032 px)", "Ready", Remedy::resize(1350), false},
        {"portrait-raw.jpg", 3100000, 2200000, V::win, "900 KB of extra data", "Ready", Remedy::stripExtras(), false},
        {"flat-art.png", 862000, 210000, V::win, "Transparency turns white in JPEG", "Ready", Remedy::useWebP(), true},
        {"tiny-icon.jpg", 96000, std::nullopt, V::none, "Nothing to save", "Skipped", std::nullopt, false},
        {"broken.tiff", 210000, std::nullopt, V::fail, "Couldn’t be read", "Unreadable", std::nullopt, false},
        {"shoot-01.jpg", 3900000, 980000, V::win, "Over your 1350 px limit", "Ready", Remedy::resize(1350), false},
        {"shoot-02.jpg", 3200000, 860000, V::win, "Over your 1350 px limit", "Ready", Remedy::resize(1350), false},
        {"shoot-03.jpg", 3400000, 900000, V::win, "Over your 1350 px limit", "Ready", Remedy::resize(1350), false},
    };
    return list;
}

QString statusWord(const QueueProofSwitches& switches, const QueueProofSample& sample, int index)
{
    // The order of the tests matters: an unprocessed row reads "Queued" whatever the other
    // switches say, and only "Ready" samples can become "Changed" or "Saved". "Skipped" and
    // "Unreadable" keep their words.
    if (!switches.processed)
        return QStringLiteral("Queued");
    if (!switches.changedSinceSave || sample.status != QLatin1String("Ready"))
        return sample.status;
    return index == 1 || index == 3 ? QStringLiteral("Changed") : QStringLiteral("Saved");
}

int sharedWith(const QueueProofSample& sample)
{
    int count = 0;
    // The sample meets itself in this loop, so the result is at least 1. The three "shoot" samples
    // each get 3, while the banner gets 1: its remedy is the same resize to 1350, but its finding
    // differs.
    for (const QueueProofSample& other : samples())
        if (other.finding == sample.finding && other.remedy == sample.remedy)
            ++count;
    return count;
}

namespace {

// The mark a sample's picture would carry, made the way the list makes it from a batch item.
std::optional<FileMark> markOf(const QueueProofSwitches& switches, const QueueProofSample& sample)
{
    // The unreadable sample counts as failed even before processing, while its status word still
    // reads "Queued" then; the other samples follow the switch.
    const ItemStatus status = sample.status == QLatin1String("Unreadable") ? ItemStatus::failed(QStringLiteral("sample"))
        : switches.processed                                               ? ItemStatus::ready()
                                                                           : ItemStatus::queued();
    BatchItem item;
    item.fileName = sample.name;
    item.originalBytes = sample.was;
    item.status = status;
    item.alreadyOptimal = sample.status == QLatin1String("Skipped");
    item.diagnosis = Diagnosis{sample.verdict, sample.finding, sample.remedy, sample.warns};
    return FileMark::of(item);
}

}

QueueRowValues sampleRow(const QueueProofSwitches& switches, int index)
{
    // The index must lie within samples(), 0 to 8 here, since at() does not accept one outside the
    // list.
    const QueueProofSample& sample = samples().at(index);
    QueueRowValues row;
    row.fileName = sample.name;
    row.originalBytes = sample.was;
    // Processed rows can still lack a size: the skipped and the unreadable sample have none in the
    // table.
    row.compressedBytes = switches.processed ? sample.now : std::nullopt;
    if (switches.showsDiagnosis)
        row.mark = markOf(switches, sample);
    row.isSelected = index == 0;
    row.status = statusWord(switches, sample, index);
    row.processed = switches.processed;
    row.sharedWith = sharedWith(sample);
    row.density = RowDensity::compact;
    row.hasOwnSettings = switches.ownSettings && index == 1;
    return row;
}

}

QueueProof::QueueProof(DefaultsStore& store, const QueueProofSwitches& switches, QWidget* parent) : QWidget(parent)
{
    DesignKit::requireMainThread("QueueProof");
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(int(QueueProofRows::sidePadding), 0, int(QueueProofRows::sidePadding), 0);
    stack->setSpacing(0);
    for (int index = 0; index < QueueProofRows::samples().size(); ++index) {
        // The page is the row's parent, so Qt deletes the rows with it and m_rows only points to
        // them. The empty braces pass no actions.
        auto* row = new QueueRow(store, QueueProofRows::sampleRow(switches, index), {}, this);
        row->setObjectName(QStringLiteral("queue-proof-row-%1").arg(index));
        // Fixed, so the rows keep the proof's width however wide the page gets.
        row->setFixedWidth(int(QueueColumns::proofWidth));
        stack->addWidget(row);
        m_rows.append(row);
    }
}

void QueueProof::paintEvent(QPaintEvent*)
{
    // The colour is looked up at each paint instead of being stored, so a repaint uses the
    // environment's current "canvas".
    QPainter painter(this);
    painter.fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("canvas")));
}

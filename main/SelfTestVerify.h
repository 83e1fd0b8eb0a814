#pragma once
// The self test's verification of one run and its report.

#include "BrevixCore/Batch/BatchSnapshot.h"
#include "BrevixCore/Engine/SaveOutcome.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace SelfTest {

// What the run did, as the verification reads it.
struct Run
{
    QStringList copies;             // the pictures in the work folder, in name order
    QMap<QString, QString> digests; // file name → SHA-256 before the run, or "unreadable"
    QMap<QString, qint64> sizes;    // file name → bytes before the run
    int refused = 0;                // files the engine refused on adding
    CompressionSettings settings;   // the batch settings the run used
    SaveOutcome outcome;
    BatchSnapshot snapshot;
};

// Checks the originals and every saved output, prints the report and answers the exit status.
int verify(const Run& run, QTextStream& out);

}

#pragma once
// What one save of the batch did: how many staged outputs reached their final names, how many
// originals stood in for their outputs, what failed and why, which earlier files were renamed,
// and, when the disk filled up, how much room the rest still needs. A plain value handed back to
// whoever asked for the save.

#include "BrevixCore/Troubles/Trouble.h"
#include "BrevixCore/Troubles/WriteProblem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct SaveOutcome
{
    // One output that could not be saved or renamed.
    struct Failure
    {
        QString fileName; // the original's file name
        QString folder;   // where the save tried to write
        QString reason;   // the file system's error, for the user
        WriteProblem problem = WriteProblem::refused;
        bool operator==(const Failure&) const = default;
    };

    int written = 0;      // staged outputs moved to their final names
    int keptOriginal = 0; // originals copied, or left in place, instead of an output
    int keptAnimated = 0; // the part of keptOriginal that had to keep a picture whole
    QList<Failure> failures; // in the order met
    int skipped = 0;      // outputs without a staged file, and ready pictures without outputs
    int renamed = 0;      // files of earlier saves moved to a new name
    // For each output that took a numbered name: the file that holds the plain one.
    QStringList earlierUnderPlainName;
    // The folder the last renamed file moved into, when a rename changed its folder.
    std::optional<QString> renamedInto;
    qint64 originalBytes = 0; // originals of the pictures that now have a file in place
    qint64 resultBytes = 0;   // what this save put in place
    // Set only when the disk filled up: the bytes the outputs that failed still need.
    std::optional<qint64> bytesStillNeeded;

    bool operator==(const SaveOutcome&) const = default;

    // The most severe problem among the failures: out of space, then read-only, then refused.
    std::optional<WriteProblem> mainProblem() const;
    // Every output or picture the save dealt with; keptAnimated is already in keptOriginal.
    int totalHandled() const;
    // The save found nothing to do.
    bool isEmpty() const { return totalHandled() == 0; }

    // The banner a save with failures raises: out of space gives diskFull (with the room still
    // needed), a read-only volume with nothing saved gives destinationUnwritable, anything else
    // saveRefused, each naming the folder of the first failure. None without failures.
    std::optional<Trouble> trouble() const;
};

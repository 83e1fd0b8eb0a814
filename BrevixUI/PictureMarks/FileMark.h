#pragma once
// The status mark of one file of the batch: good, warning, skipped or failed, with one sentence
// saying why and, on a warning, the change of settings its advice proposes. The list rows show
// it as their status icon; the grid tiles speak it.

#include "BrevixCore/Batch/BatchItem.h"

#include <QString>

#include <optional>

struct FileMark {
    enum class Kind { good, warning, skipped, failed };

    Kind kind = Kind::good;
    QString message; // a whole sentence, full stop included
    std::optional<Remedy> remedy; // warnings only

    bool operator==(const FileMark&) const = default;

    // The item's mark by the first rule that applies; none for a cancelled item or one without
    // advice that no earlier rule marks. Reads only the status (a failure's reason included:
    // a picture that failed before it was compressed is marked in the words the stage shows),
    // alreadyOptimal, whether there are compressed bytes, and the diagnosis.
    static std::optional<FileMark> of(const BatchItem& item);

    // The symbol's name, its colour token and its spoken label.
    static QString symbolName(Kind kind);
    static QString colourToken(Kind kind);
    static QString label(Kind kind);

    // "Failed. This file is damaged."
    QString spokenText() const { return label(kind) + QStringLiteral(". ") + message; }
};

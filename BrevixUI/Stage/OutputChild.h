#pragma once
// One extra output shown under a picture's row in the list: which output row it comes from, the
// file it is saved as, its size and saving, and the output row's name. Made by
// Stage::outputChildren, drawn by the queue row.

#include <QString>

#include <optional>

struct OutputChild
{
    QString id;                    // the output row's id
    QString fileName;
    std::optional<qint64> bytes;   // the original's for an output that kept the original
    std::optional<int> percent;    // whole per cent saved, negative when it grew
    QString outputName;

    bool operator==(const OutputChild&) const = default;
};

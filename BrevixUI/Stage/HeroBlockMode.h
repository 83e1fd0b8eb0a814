#pragma once
// What the hero over the stage or the grid shows, as plain values: one of seven modes, each with
// its texts ready to draw and its counts as integers. Built by HeroModes and BatchTally; drawn by
// the hero view.

#include <QString>

#include <optional>
#include <variant>

namespace HeroBlock {

// The sizes, saving and formats of one picture, or of the batch told as one picture.
struct PictureLine
{
    QString format;                          // the output format's name
    QString original;                        // byte text
    std::optional<QString> result;           // byte text, or "3 files"
    std::optional<QString> percent;          // "−37%"
    bool isStale = false;                    // the previous result's figures while a new one is made
    std::optional<QString> originalFormat;   // "JPEG", "2 formats"
    bool showsOutput = false;
    std::optional<QString> progress;         // "measuring 2 of 5" while there is no result

    bool operator==(const PictureLine&) const = default;
};

struct Saved
{
    QString percent;
    QString saved;
    QString from;
    QString to;
    int count = 0;
    int changedSince = 0;
    // The results together are larger than the originals: `percent` is the growth ("+142%") and
    // `saved` the bytes added, told as larger, never as saved.
    bool grew = false;
    bool operator==(const Saved&) const = default;
};

struct Queued
{
    QString totalIn;
    int count = 0;
    int worthFixing = 0;
    // Pictures that failed with nothing made: when that is every one, none is queued.
    int failed = 0;
    bool operator==(const Queued&) const = default;
};

struct Working
{
    QString percent;
    QString saved;
    std::optional<QString> currentFile;
    int done = 0;
    int count = 0;
    bool operator==(const Working&) const = default;
};

struct Keep
{
    QString fileName;
    QString size;
    bool operator==(const Keep&) const = default;
};

struct NoWin
{
    int count = 0;
    bool operator==(const NoWin&) const = default;
};

struct Set
{
    qint64 files = 0;
    int sources = 0;
    int outputsOn = 0;
    int outputsTotal = 0;
    QString saving;
    QString from;
    QString to;
    bool operator==(const Set&) const = default;
};

struct Picture
{
    PictureLine line;
    bool operator==(const Picture&) const = default;
};

using Mode = std::variant<Saved, Queued, Working, Keep, NoWin, Set, Picture>;

}

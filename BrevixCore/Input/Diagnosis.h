#pragma once

// The advice shown on one picture of the batch: whether compressing it is worth it, one line on
// what is notable about it, and the one-click change of settings that would help, if any. The
// rules that produce it live with the diagnostician; the engine only stores the result on the
// item and asks whether it carries a remedy.

#include "BrevixCore/Json/StoredNames.h"

#include <QString>

#include <optional>

class CompressionSettings;

// A suggested change of settings for one picture. Only `resize` and `setQuality` carry a value,
// and only theirs takes part in equality.
struct Remedy
{
    enum class Kind { resize, setQuality, useJPEG, stripExtras, use8BitPNG, useWebP };

    Kind kind = Kind::useJPEG;
    int longEdge = 0;     // resize only: the long edge in pixels
    double quality = 0.0; // setQuality only: 0…1

    static Remedy resize(int longEdge) { return {Kind::resize, longEdge, 0.0}; }
    static Remedy setQuality(double quality) { return {Kind::setQuality, 0, quality}; }
    static Remedy useJPEG() { return {Kind::useJPEG, 0, 0.0}; }
    static Remedy stripExtras() { return {Kind::stripExtras, 0, 0.0}; }
    static Remedy use8BitPNG() { return {Kind::use8BitPNG, 0, 0.0}; }
    static Remedy useWebP() { return {Kind::useWebP, 0, 0.0}; }

    bool operator==(const Remedy& other) const;

    // The button's title: "Resize", "Set quality to 75", "Use JPEG", "Strip extras",
    // "Use 8-bit PNG", "Use WebP".
    QString title() const;
    // The settings with the remedy's one change made; no other field moves.
    CompressionSettings apply(const CompressionSettings& settings) const;
};

struct Diagnosis
{
    enum class Verdict {
        win,  // savings available
        none, // nothing to gain
        fail, // the picture cannot be read
    };

    Verdict verdict = Verdict::none;
    QString finding;
    std::optional<Remedy> remedy;
    bool isWarning = false;

    bool operator==(const Diagnosis&) const = default;

    // A list row offers the remedy only for a picture not yet processed.
    bool offersRemedy(bool processed) const { return remedy.has_value() && !processed; }
    // The remedy button's words for a row whose settings `count` files share: the remedy's title,
    // with " · 3 files" from two files up; none without a remedy.
    std::optional<QString> remedyLine(int count) const;

    // What the engine records for a file that is not a picture at all.
    static Diagnosis unreadable() { return {Verdict::fail, QStringLiteral("Couldn’t be read"), std::nullopt, false}; }
};

template<>
struct StoredNames<Diagnosis::Verdict>
{
    static constexpr std::array table{
        std::pair{Diagnosis::Verdict::win, std::string_view("win")},
        std::pair{Diagnosis::Verdict::none, std::string_view("none")},
        std::pair{Diagnosis::Verdict::fail, std::string_view("fail")},
    };
};

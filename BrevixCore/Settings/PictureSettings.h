#pragma once

// The fields in which one picture of the batch differs from the batch settings: format,
// quality, target size, long-edge limit, encoder effort and watermark. Every field is optional
// and none means the batch's value applies. The value lives only in batch items and in the app
// model's memory; it has no stored form.

#include "BrevixCore/Settings/EncoderEffort.h"
#include "BrevixCore/Settings/OutputFormat.h"
#include "BrevixCore/Watermark/Watermark.h"

#include <array>
#include <optional>

class CompressionSettings;

struct PictureSettings
{
    // The picture's own watermark choice. A field of none differs from `noMark`: none lets the
    // batch's watermark apply, `noMark` keeps the picture free of it.
    struct OwnWatermark
    {
        // The picture wears this watermark instead of the batch's.
        static OwnWatermark mark(const Watermark& watermark)
        {
            OwnWatermark own;
            own.m_watermark = watermark;
            return own;
        }
        static OwnWatermark noMark() { return {}; }

        bool isNoMark() const { return !m_watermark.has_value(); }
        // The watermark the choice stands for: the mark, or none for `noMark`.
        const std::optional<Watermark>& watermark() const { return m_watermark; }

        bool operator==(const OwnWatermark&) const = default;

    private:
        std::optional<Watermark> m_watermark;
    };

    // The six fields, in this order, to ask about or clear one of them.
    enum class Field { format, quality, targetBytes, maxLongEdge, effort, watermark };
    static constexpr std::array allFields{Field::format,      Field::quality, Field::targetBytes,
                                          Field::maxLongEdge, Field::effort,  Field::watermark};

    std::optional<OutputFormat> format;
    std::optional<double> quality;       // 0…1
    std::optional<qint64> targetBytes;   // an own 0 removes the batch's target
    std::optional<int> maxLongEdge;      // an own 0 removes the batch's limit
    std::optional<EncoderEffort> effort;
    std::optional<OwnWatermark> watermark;

    bool operator==(const PictureSettings&) const = default;

    bool isEmpty() const;
    bool isSet(Field field) const;
    PictureSettings clearing(Field field) const;
    // The settings with every field that is set laid over them; nothing else changes (the box
    // and the aspect-ratio switch stay even when the long edge is replaced).
    CompressionSettings applied(const CompressionSettings& settings) const;
};

// Nine spots of a picture, three rows of three, top row first and each row from left to right: the
// words a person reads for each spot (its hover tip and accessible name) and its key (the case's
// stored name, the end of its cells' identifiers). The crop start and a mark's placement share
// the cases and the rows; their words differ in the middle of the top and bottom rows ("Top" for
// a crop, "Top centre" for a mark).
#pragma once

#include "BrevixCore/Json/StoredNames.h"
#include "BrevixCore/Settings/CropChoice.h"
#include "BrevixCore/Watermark/Watermark.h"

#include <QString>

#include <array>

template <typename T>
struct NinePoint;

template <typename T>
concept NinePointValue = requires(T value) {
    { NinePoint<T>::label(value) } -> std::convertible_to<QString>;
};

// The rows of either enumeration: their cases are declared in reading order.
template <typename T>
constexpr std::array<std::array<T, 3>, 3> ninePointRows()
{
    std::array<std::array<T, 3>, 3> rows{};
    for (int i = 0; i < 9; ++i)
        rows[std::size_t(i / 3)][std::size_t(i % 3)] = T(i);
    return rows;
}

template <>
struct NinePoint<CropAnchor>
{
    static constexpr std::array<std::array<CropAnchor, 3>, 3> rows() { return ninePointRows<CropAnchor>(); }
    static QString label(CropAnchor anchor) { return title(anchor); }
    static QString key(CropAnchor anchor) { return storedNameText(anchor); }
};

template <>
struct NinePoint<Watermark::Position>
{
    static constexpr std::array<std::array<Watermark::Position, 3>, 3> rows()
    {
        return ninePointRows<Watermark::Position>();
    }
    static QString label(Watermark::Position position);
    static QString key(Watermark::Position position) { return storedNameText(position); }
};

#pragma once
// Where the picture grid shows file sizes: nowhere, as one total for the batch, or on every tile.
// A view preference the model keeps ("gridSizes"); stored by its raw value, titled in the View
// menu's submenu.

#include "BrevixCore/Json/StoredNames.h"

#include <QString>

enum class GridSizes { off, batchTotal, everyTile };

template<>
struct StoredNames<GridSizes>
{
    static constexpr std::array table{
        std::pair{GridSizes::off, std::string_view("off")},
        std::pair{GridSizes::batchTotal, std::string_view("batchTotal")},
        std::pair{GridSizes::everyTile, std::string_view("everyTile")},
    };
};

// "Off", "Batch Total", "Every Tile".
QString title(GridSizes sizes);

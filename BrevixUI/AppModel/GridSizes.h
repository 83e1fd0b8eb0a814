#pragma once
// Which size captions the grid shows: none, one total for the batch, or one on every tile. A view
// preference the model keeps ("gridSizes").

enum class GridSizes { off, batchTotal, everyTile };

// Drawing a large area on the calling thread. The toolkit's raster painter hands any one fill of
// 96 spans or more (rows, or the pieces of rows an antialiased edge leaves) to its global thread
// pool in strips and waits for them all; on a busy machine the window's thread then waits for
// cores it does not hold, behind whatever else the pool runs. Drawn band by band, each fill stays
// under that and is painted where it is asked for. The pixels are the same: a clip only chooses
// which of the shape's pixels are written, and each pixel is worked out alone.
#pragma once

#include <QRectF>

#include <functional>

class QPainter;

namespace PaintBands {

// Device rows a band may span. A rectangle, filled or drawn with an image, gives up to three
// spans a row (its antialiased ends, the middle); an antialiased round shape up to one a pixel
// along its edges on a row, so its bands are kept thin enough for a round end 20 device pixels
// high.
constexpr int imageRows = 24;
constexpr int shapeRows = 2;

// Runs `draw` once for each band of `rows` device rows across `area` (in the painter's
// coordinates), the clip narrowed to that band, or once as it is where the painter turns or
// shears. Bands wholly outside the clip are skipped; the painter's state is as before afterwards.
void draw(QPainter& painter, const QRectF& area, int rows, const std::function<void()>& draw);

} // namespace PaintBands

#pragma once
// A decoded picture in the form the views draw without converting it at paint time: 32-bit
// premultiplied ARGB words. Worked out on the calling thread: the toolkit's own conversion hands
// strips of any picture over 2^17 pixels to its global thread pool, the same pool the window's
// paints wait on, and at the pool threads' priority rather than the caller's.

#include <QImage>

namespace PremultipliedCopy {

// `picture` as Format_ARGB32_Premultiplied, with its colour space, the same pixels as
// QImage::convertToFormat gives. Formats other than the 8-bit RGBA ones are left to the toolkit.
QImage of(const QImage& picture);

} // namespace PremultipliedCopy

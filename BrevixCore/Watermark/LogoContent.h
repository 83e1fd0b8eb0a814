#pragma once
// What of an SVG logo may be drawn: only what the logo itself holds. Logos travel inside preset
// files, saved watermarks and watch-folder settings that may come from anyone, and the SVG
// renderer would otherwise load whatever picture an <image> names on this computer and put it
// into the pictures the user publishes. Every SVG logo is drawn, and every chosen SVG file kept,
// only through selfContainedSvg.
//
// Taken out: references to anything but a fragment of the document ("#id") or data embedded in
// it (href and xlink:href, xml:base, url() in styles and presentation attributes, @import), the
// elements that exist only for such a reference once it is gone (image, use, feImage and the
// like), scripts and foreign content, processing instructions, the DOCTYPE and entity references
// that were not declared inside the file. An embedded picture is kept only when it is a PNG, JPEG,
// GIF, BMP or WebP, or an SVG that passes the same rule (at most maximumNestedDocuments deep);
// it is rewritten as a canonical base64 data URI.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace LogoContent {

// Bounds that keep a hostile logo from costing more than a real one: real logos have hundreds of
// elements, a few levels of groups and rarely an embedded SVG at all.
constexpr int maximumElements = 50000; // across the document and every SVG embedded in it
constexpr int maximumDepth = 256;
constexpr int maximumNestedDocuments = 3;

struct SelfContained
{
    QByteArray svg;                        // the document as it is drawn, UTF-8
    bool removedOutsideReferences = false; // something pointing outside the logo was taken out
};

// The logo with nothing left that reaches outside it; none when the bytes are not an SVG
// document (well-formed XML with an <svg> root) within the bounds above.
std::optional<SelfContained> selfContainedSvg(QByteArrayView svg);

}

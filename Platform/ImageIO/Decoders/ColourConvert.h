#pragma once
// Colour conversions the decoders need before pixels become RGBA: CMYK to sRGB through lcms2.

#include <QByteArray>

#include <memory>

class CmykToRgb {
public:
    // With a CMYK ICC profile the conversion goes through lcms2; without one (or with a profile that
    // lcms2 refuses) by the plain ink formula.
    explicit CmykToRgb(const QByteArray& cmykProfile);
    ~CmykToRgb();
    CmykToRgb(const CmykToRgb&) = delete;
    CmykToRgb& operator=(const CmykToRgb&) = delete;

    // Inverted CMYK stores 255 for no ink (Adobe's writers do).
    void setInverted(bool inverted);
    // width pixels of 4 bytes in, width RGBA pixels out (alpha 255).
    void convertRow(const unsigned char* cmyk, unsigned char* rgba, int width) const;

private:
    QByteArray m_profile;
    bool m_inverted = false;
    void* m_transform = nullptr;
    mutable QByteArray m_rgb;
};

namespace ColourConvert {
// Mutes lcms2's error log once for the process; decoders call it before touching lcms2.
void quietLcms();
// The profile's colour space signature ("RGB ", "GRAY", "CMYK"), or "" for no valid profile header.
QByteArray profileColourSpace(const QByteArray& icc);
// The profile's description text, or "".
QString profileDescription(const QByteArray& icc);
}

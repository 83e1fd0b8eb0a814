// The 256-bit (AVX2) form of the expansion's opaque 8-bit RGB rows (see PngExpand.h): its bytes are
// the plain form's, each pixel's three bytes put beside an opaque alpha.
#include "Platform/ImageIO/Decoders/PngDirect/PngExpand.h"
#include "Platform/ImageIO/PixelLanes.h"

#include <immintrin.h>

TESSARY_WIDE quint32 PngDirect::opaqueRgbWide(const uchar* in, quint32* out, quint32 width)
{
    // Within each 128-bit half: bytes 0-11 of the 16 loaded there become four pixels, alpha 0.
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,
                                            0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i opaque = _mm256_set1_epi32(int(0xff000000u));
    quint32 x = 0;
    for (; 3 * size_t(x) + 28 <= 3 * size_t(width); x += 8) {
        const uchar* p = in + 3 * size_t(x);
        const __m256i bytes = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_or_si256(_mm256_shuffle_epi8(bytes, spread), opaque));
    }
    return x;
}

#pragma once
// The layout of a TIFF file (and of the camera RAW files built on TIFF: DNG, NEF, ARW, CR2, and
// those that keep its layout under a header number of their own: RW2, RWL, ORF) read from its
// bytes alone: its directories, their sub-directories, and where each one's picture data
// lies. libtiff cannot tell a cut file from a broken one, and cannot open one at all whose
// directory (written last by most writers) is gone; this walk can.
//
// Only the structure is read: the directory chain, the SubIFDs of each directory (where a DNG
// keeps its mosaic) and the strip and tile tables. Nothing is decoded and nothing is allocated
// beyond the list of directories, whatever the file declares.

#include <QByteArrayView>
#include <QList>

namespace TiffLayout {

struct Directory {
    quint32 width = 0;
    quint32 height = 0;
    quint16 bitsPerSample = 1;
    quint16 samplesPerPixel = 1;
    quint16 compression = 1;
    quint16 photometric = 0xFFFF; // none stated
    quint64 dataBytes = 0;        // the sum of its strip or tile byte counts
};

struct Layout {
    QList<Directory> directories;
    // The bytes end before something a directory declares: a directory, a strip or tile table, a
    // strip or tile of picture data, or the next directory in the chain.
    bool cutShort = false;
};

// The layout of a classic or BigTIFF file (or a camera file laid out as one), or an empty one (not
// cut short) when the bytes do not begin like one.
Layout read(QByteArrayView bytes);

// A directory of camera data (a colour mosaic or linear raw) whose strips or tiles hold fewer bytes
// than its picture can be stored in: no more than one bit per sample for lossless JPEG, whose every
// sample takes a code of at least one bit; the full sample size when uncompressed. Such data
// cannot cover the size the file declares. Other compressions are not judged.
bool rawDataTooSmall(const Directory& directory);

}

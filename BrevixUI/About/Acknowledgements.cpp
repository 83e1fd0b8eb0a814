/*
 * Matches the names the build links against a fixed table of libraries, in two directions. rows()
 * walks the table and keeps the entries that are linked, which gives the display list;
 * unacknowledged() walks the linked names and keeps those that neither the table nor the system
 * list covers. Both compare whole names, with case. ofThisBuild() runs the first over the build's
 * own names once and keeps the result.
 */
#include "BrevixUI/About/Acknowledgements.h"

#include "About/LinkedLibraries.h"

#include <algorithm>

namespace Acknowledgements {

namespace {

// One library as shown, with the link names that stand for it. Several names can share an entry,
// so a library split into parts still gets one row.
struct Entry
{
    const char* name;
    const char* licence;
    QStringList linkNames;
};

// The image codecs first, then the rest of what the build stands on. Licences as the copyright
// files of the linked versions state them.
const QList<Entry>& table()
{
    // Built on the first call and kept for the rest of the run. The order written here is the
    // order of the rows on screen.
    static const QList<Entry> entries = {
        {"libwebp", "BSD 3-Clause · Google", {"webp", "webpmux", "webpdemux", "sharpyuv"}},
        {"libavif", "BSD 2-Clause · Alliance for Open Media, libavif authors", {"avif"}},
        {"libaom", "BSD 2-Clause · AOMedia", {"aom"}},
        {"dav1d", "BSD 2-Clause · VideoLAN, dav1d authors, Two Orioles", {"dav1d"}},
        {"SVT-AV1", "BSD 3-Clause Clear + AOM Patent License 1.0 · Alliance for Open Media, Intel, Netflix", {"SvtAv1Enc"}},
        {"jpegli", "BSD 3-Clause · JPEG XL Project Authors", {"jpegli"}},
        {"highway", "Apache 2.0 or BSD 3-Clause · Google", {"hwy"}},
        {"libjxl", "BSD 3-Clause + PATENTS grant · JPEG XL Project Authors", {"jxl", "jxl_cms", "jxl_threads"}},
        {"brotli", "MIT · Google", {"brotlienc", "brotlidec", "brotlicommon"}},
        {"libjpeg-turbo", "BSD 3-Clause / IJG · The libjpeg-turbo Project", {"jpeg"}},
        {"zopfli", "Apache 2.0 · Google", {"zopfli"}},
        {"Qt 6", "LGPL-3.0 · The Qt Company", {"Qt6"}},
        {"libheif", "LGPL-3.0-or-later · struktur AG", {"heif"}},
        {"libde265", "LGPL-3.0-or-later · struktur AG", {"de265"}},
        {"x265", "GPL-2.0-or-later · MulticoreWare", {"x265"}},
        {"rav1e", "BSD 2-Clause + AOM Patent License 1.0 · Xiph.Org Foundation, rav1e contributors", {"rav1e"}},
        {"libgav1", "Apache 2.0 · Google", {"gav1"}},
        {"libyuv", "BSD 3-Clause · The LibYuv Project Authors", {"yuv"}},
        {"libpng", "PNG Reference Library License 2 · The libpng authors", {"png", "png16"}},
        {"zlib", "zlib License · Jean-loup Gailly, Mark Adler", {"z"}},
        {"libtiff", "libtiff License · Sam Leffler, Silicon Graphics", {"tiff"}},
        {"giflib", "MIT · The GIFLIB authors", {"gif"}},
        {"LibRaw", "LGPL-2.1 or CDDL-1.0 · LibRaw LLC", {"raw_r", "raw"}},
        {"Little CMS 2", "MIT · Marti Maria", {"lcms2"}},
        {"Exiv2", "GPL-2.0-or-later · Exiv2 authors", {"exiv2"}},
        {"libqrencode", "LGPL-2.1-or-later · Kentaro Fukuchi", {"qrencode"}},
        {"Poppler", "GPL-2.0-or-later · Poppler developers", {"poppler-qt6", "poppler"}},
        {"nlohmann/json", "MIT · Niels Lohmann", {"nlohmann_json"}},
        {"libxcb", "MIT · The XCB developers", {"xcb"}},
        {"libsodium", "ISC · Frank Denis", {"sodium"}},
    };
    return entries;
}

// Part of the system every program runs on, not a library the build chose.
const QStringList& systemRuntime()
{
    // These names get no row and are not reported as missing either.
    static const QStringList names = {"c", "m", "stdc++", "gcc_s", "pthread", "dl", "rt"};
    return names;
}

// One matching name is enough: linking only "sharpyuv" already brings in the libwebp row.
bool links(const Entry& entry, const QStringList& linkNames)
{
    for (const QString& name : entry.linkNames)
        if (linkNames.contains(name))
            return true;
    return false;
}

}

QList<Row> rows(const QStringList& linkNames)
{
    QList<Row> result;
    // Going through the table and not through the names fixes the order and rules out repeats:
    // {"z", "webp", "webpdemux", "c"} gives libwebp, then zlib, and nothing for "c".
    for (const Entry& entry : table())
        if (links(entry, linkNames))
            result.append({QString::fromUtf8(entry.name), QString::fromUtf8(entry.licence)});
    return result;
}

const QList<Row>& ofThisBuild()
{
    // Computed on first use; the reference handed out stays valid for the rest of the run.
    static const QList<Row> built = rows(linkedByThisBuild());
    return built;
}

// Keeps the order of the names given, and a name given twice is reported twice. For {"c", "avif",
// "foo"} the result is {"foo"}: the first is system runtime, the second has an entry.
QStringList unacknowledged(const QStringList& linkNames)
{
    QStringList missing;
    for (const QString& name : linkNames) {
        const bool known = systemRuntime().contains(name)
            || std::any_of(table().cbegin(), table().cend(), [&name](const Entry& e) { return e.linkNames.contains(name); });
        if (!known)
            missing.append(name);
    }
    return missing;
}

QStringList linkedByThisBuild()
{
    // Turns the build's plain C strings into a QStringList, the form both lookups take.
    QStringList names;
    for (const char* name : linkedLibraries)
        names.append(QString::fromUtf8(name));
    return names;
}

}

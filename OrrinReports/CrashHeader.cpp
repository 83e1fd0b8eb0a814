/*
 * Formats the text that opens a crash report: name and version, system and machine, start time,
 * and one line for each image of ours. Image lines come from walking the loader's list of objects;
 * each accepted object is turned into a LoadedImage by reading its program headers and notes in
 * memory, then written as text. This code allocates strings and opens files, so it has to run
 * ahead of a crash and not inside a signal handler.
 */
#include "OrrinReports/CrashHeader.h"

#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Files/FilePaths.h"

#include <QFile>
#include <QSysInfo>

#include <cstring>
#include <elf.h>
#include <link.h>
#include <unistd.h>

namespace CrashCatcher {

namespace {

QString orQuestionMark(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("?") : text;
}

// The executable's file name, from the kernel's own link to it.
QString executableName()
{
    // readlink() adds no terminating zero, so the length it returns sets the end of the text; a
    // failure gives -1 and the name becomes "?".
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return orQuestionMark(length > 0 ? FilePaths::lastComponent(QString::fromLocal8Bit(path, length)) : QString());
}

// The GNU build ID among the notes of one segment, in lower-case hexadecimal; empty without one.
QString buildIdIn(const char* notes, size_t size, size_t alignment)
{
    // Rounds up to the next multiple of the alignment, which must be a power of two: with 4, a
    // size of 5 gives (5 + 3) & ~3 = 8.
    const auto aligned = [alignment](size_t n) { return (n + alignment - 1) & ~(alignment - 1); };
    size_t offset = 0;
    while (offset + sizeof(ElfW(Nhdr)) <= size) {
        ElfW(Nhdr) note;
        // Copied out, so that the header need not be aligned for its type at this offset.
        std::memcpy(&note, notes + offset, sizeof note);
        const size_t nameAt = offset + sizeof note;
        const size_t descriptionAt = nameAt + aligned(note.n_namesz);
        const size_t next = descriptionAt + aligned(note.n_descsz);
        // Checked before the name or description is read, so a note that runs past its segment
        // ends the search. With a 4-byte name and a 20-byte description at offset 0, the name is
        // at 12, the description at 16 and the next note at 36.
        if (descriptionAt + note.n_descsz > size)
            break;
        // The name's size of 4 counts the zero that ends "GNU", and the comparison covers it too.
        if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(notes + nameAt, "GNU", 4) == 0)
            return QString::fromLatin1(QByteArray(notes + descriptionAt, int(note.n_descsz)).toHex());
        offset = next;
    }
    return {};
}

struct LoadedImage {
    QString name;
    quintptr address = 0;
    QString buildId;
};

LoadedImage readImage(const struct dl_phdr_info& info, const QString& name)
{
    LoadedImage image{name, 0, {}};
    bool loadSeen = false;
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info.dlpi_phdr[i];
        if (segment.p_type == PT_LOAD && !loadSeen) {
            // Program headers hold addresses relative to the load base, so the base is added; only
            // the first loadable segment counts.
            image.address = info.dlpi_addr + segment.p_vaddr;
            loadSeen = true;
        }
        if (segment.p_type == PT_NOTE && image.buildId.isEmpty()) {
            // The notes are read where the loader mapped them, without opening the file.
            const auto* notes = reinterpret_cast<const char*>(info.dlpi_addr + segment.p_vaddr);
            image.buildId = buildIdIn(notes, segment.p_memsz, segment.p_align == 8 ? 8 : 4);
        }
    }
    return image;
}

// Our modules are built as "tessary-<name>.so" (main/, plugins/).
bool isOurModule(const QString& fileName)
{
    return fileName.startsWith(QLatin1String("tessary-")) && fileName.endsWith(QLatin1String(".so"));
}

// The loader lists the program itself first, then every object in the order it was loaded.
int collectOurImages(struct dl_phdr_info* info, size_t, void* data)
{
    auto* images = static_cast<QList<LoadedImage>*>(data);
    // An empty list marks the first call, which is the program. It is added whatever its name, so
    // later calls go on to the module test. Returning 0 keeps the walk going; another value would
    // end it.
    if (images->isEmpty()) {
        images->append(readImage(*info, executableName()));
        return 0;
    }
    const QString name = info->dlpi_name ? FilePaths::lastComponent(QString::fromLocal8Bit(info->dlpi_name)) : QString();
    if (isOurModule(name))
        images->append(readImage(*info, name));
    return 0;
}

QString imageLine(const LoadedImage& image)
{
    return QStringLiteral("Image ") + image.name + QStringLiteral(" at 0x") + QString::number(image.address, 16)
           + QStringLiteral(" Build ID ") + (image.buildId.isEmpty() ? QStringLiteral("missing") : image.buildId)
           + QLatin1Char('\n');
}

}

QString header(const QString& appName, const QDateTime& started)
{
    return headerLines(appName, AppIdentity::version(), AppIdentity::buildNumber(), systemLine(), started);
}

QString headerLines(const QString& appName, const QString& version, const QString& build,
                    const QString& system, const QDateTime& started)
{
    return appName + QLatin1Char(' ') + orQuestionMark(version) + QStringLiteral(" (") + orQuestionMark(build)
           + QStringLiteral(")\n") + system + QLatin1Char('\n') + QStringLiteral("Started ")
           + started.toUTC().toString(Qt::ISODate) + QLatin1Char('\n');
}

QString systemLine()
{
    return QStringLiteral("Linux ") + QSysInfo::kernelVersion() + QStringLiteral(" (") + QSysInfo::prettyProductName()
           + QStringLiteral("), ") + hardwareModel();
}

QString hardwareModel()
{
    QFile file(QStringLiteral("/sys/class/dmi/id/product_name"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Trimming removes the line feed that ends the value, which would otherwise split the system
    // line in two.
    return QString::fromUtf8(file.read(256)).trimmed();
}

QString imageLines()
{
    QList<LoadedImage> images;
    ::dl_iterate_phdr(collectOurImages, &images);
    QString lines;
    for (const LoadedImage& image : std::as_const(images))
        lines += imageLine(image);
    return lines;
}

}

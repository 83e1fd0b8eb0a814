#include "OrrinReports/CrashHeader.h"

#include "Platform/Bundle/AppIdentity.h"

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
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return QStringLiteral("?");
    const QStringList pieces = QString::fromLocal8Bit(path, length).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QStringLiteral("?") : pieces.last();
}

// The GNU build ID among the notes of one segment, in lower-case hexadecimal; empty without one.
QString buildIdIn(const char* notes, size_t size, size_t alignment)
{
    const auto aligned = [alignment](size_t n) { return (n + alignment - 1) & ~(alignment - 1); };
    size_t offset = 0;
    while (offset + sizeof(ElfW(Nhdr)) <= size) {
        ElfW(Nhdr) note;
        std::memcpy(&note, notes + offset, sizeof note);
        const size_t nameAt = offset + sizeof note;
        const size_t descriptionAt = nameAt + aligned(note.n_namesz);
        const size_t next = descriptionAt + aligned(note.n_descsz);
        if (descriptionAt + note.n_descsz > size)
            break;
        if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(notes + nameAt, "GNU", 4) == 0)
            return QString::fromLatin1(QByteArray(notes + descriptionAt, int(note.n_descsz)).toHex());
        offset = next;
    }
    return {};
}

struct MainImage {
    bool found = false;
    quintptr address = 0;
    QString buildId;
};

// The loader lists the program itself first.
int readMainImage(struct dl_phdr_info* info, size_t, void* data)
{
    auto* image = static_cast<MainImage*>(data);
    image->found = true;
    bool loadSeen = false;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD && !loadSeen) {
            image->address = info->dlpi_addr + segment.p_vaddr;
            loadSeen = true;
        }
        if (segment.p_type == PT_NOTE && image->buildId.isEmpty()) {
            const auto* notes = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
            image->buildId = buildIdIn(notes, segment.p_memsz, segment.p_align == 8 ? 8 : 4);
        }
    }
    return 1; // the program alone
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
    return QString::fromUtf8(file.read(256)).trimmed();
}

QString mainImageLine()
{
    MainImage image;
    ::dl_iterate_phdr(readMainImage, &image);
    if (!image.found)
        return {};
    return QStringLiteral("Image ") + executableName() + QStringLiteral(" at 0x") + QString::number(image.address, 16)
           + QStringLiteral(" Build ID ") + orQuestionMark(image.buildId) + QLatin1Char('\n');
}

}

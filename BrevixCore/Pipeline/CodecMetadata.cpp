#include "BrevixCore/Pipeline/CodecMetadata.h"

#include "BrevixCore/Metadata/MetadataFilter.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

WatermarkValues Codec::watermarkValues(const CompressionSettings&, const std::optional<QVariantMap>& properties,
    const Stamp& stamp)
{
    return WatermarkHooks::tokenValues(properties.value_or(QVariantMap()), stamp.fileName.value_or(QString()), stamp.position,
        QDateTime::currentDateTime());
}

QVariantMap Codec::outputMetadata(const std::optional<QVariantMap>& properties, const CompressionSettings& settings,
    const WatermarkValues& values)
{
    if (!properties)
        return {};
    const QVariantMap filtered = MetadataFilter::filter(settings.metadata, *properties);
    const auto& mark = settings.watermark;
    if (!mark || mark->isBlank() || !mark->writesMetadata || mark->kind != Watermark::Kind::text)
        return filtered;
    const QString text = WatermarkHooks::fillTokens(mark->text, values);
    return WatermarkHooks::addingCopyright(*mark, filtered, text, fullUserName());
}

QString Codec::fullUserName()
{
    // sysconf gives -1 when the system names no limit, hence the fallback size.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry {};
    passwd* found = nullptr;
    // A missing account returns 0 with found left null, so both are tested. The entry's strings
    // lie in buffer and must be copied before it goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_gecos)
        return {};
    return QString::fromLocal8Bit(found->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
}

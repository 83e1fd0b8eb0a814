#include "BrevixCore/Settings/Delivery.h"

#include "BrevixCore/Naming/Naming.h"
#include "BrevixCore/Settings/OutputRows.h"

#include <QCryptographicHash>

namespace {

// Ids made in the application and ids read from stored settings are already safe; this only
// guards rows built some other way. The same unsafe id always gives the same delivery id, so a
// delivery stays equal to itself from one computation to the next.
QString safeDeliveryID(const QString& id)
{
    if (OutputSpec::isSafeID(id))
        return id;
    const QByteArray digest = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("output.") + QString::fromLatin1(digest.toHex().left(16));
}

// "/" reads as ":" the way the file name itself is made safe; a NUL would cut the name short.
QString safeSuffix(QString suffix)
{
    return suffix.remove(QChar(0)).replace(QLatin1Char('/'), QLatin1Char(':'));
}

} // namespace

QList<Delivery> Delivery::all(const CompressionSettings& settings)
{
    if (settings.outputs.isEmpty())
        return {Delivery{singleID(), {}, {}, std::nullopt, settings}};

    QList<Delivery> deliveries;
    for (const OutputSpec& row : settings.outputs) {
        if (!row.isOn)
            continue;
        std::optional<QString> folder;
        if (settings.saveInto == SaveLayout::folderEach) {
            const QString cleaned = Naming::cleanedName(row.name);
            if (!cleaned.isEmpty())
                folder = cleaned;
        }
        deliveries.append(Delivery{safeDeliveryID(row.id), row.name, folder ? QString() : safeSuffix(row.suffix), folder,
                                   OutputRows::settings(row, settings)});
    }
    return deliveries;
}

QString Naming::displayName(const QString& source, const NamingRule& rule, const std::optional<QString>& customName,
                            const Delivery& delivery)
{
    QString stem = customName ? customName->trimmed() : QString();
    if (stem.isEmpty())
        stem = outputBaseName(rule, source, std::nullopt);
    const QString name = safeFileName(stem) + delivery.suffix + QLatin1Char('.') + fileExtension(delivery.settings.format);
    return delivery.folderName ? *delivery.folderName + QLatin1Char('/') + name : name;
}

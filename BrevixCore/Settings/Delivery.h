#pragma once

// One file that a job makes for a picture: an id, a name, a file-name ending, an optional
// folder of its own and the complete settings it is compressed with. Deliveries are never
// stored; they are computed from settings whenever needed, and every consumer (the job, the
// save, the clipboard run, the watch-folder runner) goes through `Delivery::all`.

#include "BrevixCore/Settings/CompressionSettings.h"

#include <QList>
#include <QString>

#include <optional>

struct Delivery
{
    // The id of the one delivery of settings without rows. It ends up in staging file names,
    // and so does every other delivery id: each is one safe path component.
    static QString singleID() { return QStringLiteral("output.single"); }

    QString id;
    QString name;
    QString suffix;
    std::optional<QString> folderName;
    CompressionSettings settings;

    bool operator==(const Delivery&) const = default;

    // Without rows, one delivery with the settings unchanged. With rows, one per ticked row in
    // order (none when no row is ticked), each with the row's settings; a row saved in a folder
    // of its own, under `folderEach`, gets its cleaned name as folder and no ending.
    //
    // The id and the ending of a delivery end up inside file names. A row id that is not one
    // safe path component is replaced by a stable id made from it, and an ending keeps no "/"
    // or NUL, so nothing a row holds can reach a path unchecked.
    static QList<Delivery> all(const CompressionSettings& settings);
};

namespace Naming {

// The name a delivery's file is previewed under: the picture's custom name or its name formed
// by the rule, made safe, with the delivery's ending and its format's extension, inside the
// delivery's folder when it has one ("photo-web.jpg", "Web/photo.jpg"). Neither "Compressed"
// nor a " (N)" number nor a kept extension is shown.
QString displayName(const QString& source, const NamingRule& rule, const std::optional<QString>& customName,
                    const Delivery& delivery);

} // namespace Naming

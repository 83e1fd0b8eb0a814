/*
 * Works on copies of the saved-watermark list, so the caller's list stays as it was and a refusal
 * gives a Problem instead of a half-made change. Adding and replacing both send their row through
 * one check of mark and name. Duplicating and absorbing skip that check and take a free name from
 * uniqueName instead. Both ways compare names through sameName, so they agree on what counts as
 * taken.
 */
#include "BrevixCore/Watermark/WatermarkLibrary.h"

#include "BrevixCore/Presets/CustomPreset.h"

#include <algorithm>

namespace WatermarkLibrary {

namespace {

// Spaces count here, which is why validatedName and uniqueName trim before they compare.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The row as the library keeps it: checked name, mark linked to the row.
std::variant<SavedWatermark, Problem> checked(const SavedWatermark& row, const QList<SavedWatermark>& library)
{
    if (row.mark.isBlank())
        return Problem::emptyMark();
    std::variant<QString, Problem> name = validatedName(row.name, library, row);
    if (const Problem* problem = std::get_if<Problem>(&name))
        return *problem;
    return SavedWatermark(row.id, std::get<QString>(name), row.mark, row.createdAtAppVersion);
}

}

QString message(const Problem& problem)
{
    switch (problem.kind) {
    case Problem::Kind::emptyName: return QStringLiteral("A watermark needs a name.");
    case Problem::Kind::duplicateName: return QStringLiteral("You already have one with this name.");
    case Problem::Kind::emptyMark: return QStringLiteral("A watermark needs some text or a logo.");
    }
    return {};
}

Changed add(const SavedWatermark& row, const QList<SavedWatermark>& library)
{
    std::variant<SavedWatermark, Problem> stored = checked(row, library);
    if (const Problem* problem = std::get_if<Problem>(&stored))
        return *problem;
    QList<SavedWatermark> result = library;
    result.append(std::get<SavedWatermark>(std::move(stored)));
    return result;
}

Changed replace(const SavedWatermark& row, const QList<SavedWatermark>& library)
{
    const auto found = std::find_if(library.cbegin(), library.cend(),
                                    [&](const SavedWatermark& r) { return r.id == row.id; });
    // Handing over before the check below keeps the row from being checked twice, since add does
    // its own.
    if (found == library.cend())
        return add(row, library);
    std::variant<SavedWatermark, Problem> stored = checked(row, library);
    if (const Problem* problem = std::get_if<Problem>(&stored))
        return *problem;
    QList<SavedWatermark> result = library;
    // The iterator belongs to library, so only its distance from the start is used; that index
    // fits result, a copy in the same order.
    result[found - library.cbegin()] = std::get<SavedWatermark>(std::move(stored));
    return result;
}

std::optional<SavedWatermark> duplicate(const QUuid& id, const QList<SavedWatermark>& library)
{
    for (const SavedWatermark& r : library) {
        // Duplicating "Studio" gives "Studio copy", or "Studio copy 2" when that name is taken.
        if (r.id == id)
            return SavedWatermark(QUuid::createUuid(), uniqueName(r.name + QStringLiteral(" copy"), library), r.mark,
                                  CustomPreset::currentAppVersion());
    }
    return std::nullopt;
}

QList<SavedWatermark> remove(const QUuid& id, const QList<SavedWatermark>& library)
{
    QList<SavedWatermark> result;
    for (const SavedWatermark& r : library)
        if (r.id != id)
            result.append(r);
    return result;
}

std::optional<SavedWatermark> row(const Watermark& mark, const QList<SavedWatermark>& library)
{
    // The link wins without comparing designs, so a mark edited since it was saved still finds its
    // row.
    if (mark.libraryID) {
        for (const SavedWatermark& r : library)
            if (r.id == *mark.libraryID)
                return r;
    }
    for (const SavedWatermark& r : library)
        if (Watermark::sameDesign(r.mark, mark))
            return r;
    return std::nullopt;
}

QList<SavedWatermark> absorb(const QList<std::optional<Watermark>>& marks, const QList<SavedWatermark>& library)
{
    QList<SavedWatermark> result = library;
    for (const std::optional<Watermark>& mark : marks) {
        // The lookup goes to result, not library: that is how the second of two equal marks finds
        // the row just made for the first.
        if (!mark || mark->isBlank() || row(*mark, result))
            continue;
        // Names are also checked against result, so two different marks that both suggest "Studio"
        // become "Studio" and "Studio 2".
        result.append(SavedWatermark(QUuid::createUuid(), uniqueName(mark->suggestedName(), result), *mark,
                                     CustomPreset::currentAppVersion()));
    }
    return result;
}

QString uniqueName(const QString& wish, const QList<SavedWatermark>& library)
{
    QString base = wish.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("Watermark");
    if (!isNameTaken(base, library))
        return base;
    // Ends by itself, as one row can block only one candidate: with five rows, the number 6 is
    // free at the latest.
    for (qint64 n = 2;; ++n) {
        const QString candidate = base + QLatin1Char(' ') + QString::number(n);
        if (!isNameTaken(candidate, library))
            return candidate;
    }
}

std::variant<QString, Problem> validatedName(const QString& name, const QList<SavedWatermark>& library,
                                             const SavedWatermark& row)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Problem::emptyName();
    for (const SavedWatermark& r : library)
        if (r.id != row.id && sameName(r.name, trimmed))
            return Problem::duplicateName(trimmed);
    return trimmed;
}

bool isNameTaken(const QString& name, const QList<SavedWatermark>& library)
{
    return std::any_of(library.cbegin(), library.cend(), [&](const SavedWatermark& r) { return sameName(r.name, name); });
}

}

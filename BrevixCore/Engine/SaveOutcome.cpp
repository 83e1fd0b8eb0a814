/*
 * Condenses the counts and failures of one save into at most one banner. The trouble() method
 * takes its kind from mainProblem(), which ranks failures by severity and not by the order met,
 * and its numbers from the counters.
 */
#include "BrevixCore/Engine/SaveOutcome.h"

#include "BrevixCore/Text/Bytes.h"
#include "Platform/Files/FilePaths.h"

#include <algorithm>

std::optional<WriteProblem> SaveOutcome::mainProblem() const
{
    const auto any = [this](WriteProblem problem) {
        return std::any_of(failures.cbegin(), failures.cend(), [problem](const Failure& f) { return f.problem == problem; });
    };
    if (failures.isEmpty())
        return std::nullopt;
    if (any(WriteProblem::outOfSpace))
        return WriteProblem::outOfSpace;
    if (any(WriteProblem::readOnlyVolume))
        return WriteProblem::readOnlyVolume;
    return WriteProblem::refused;
}

int SaveOutcome::totalHandled() const
{
    return written + keptOriginal + int(failures.size()) + skipped + renamed;
}

std::optional<Trouble> SaveOutcome::trouble() const
{
    const std::optional<WriteProblem> problem = mainProblem();
    if (!problem)
        return std::nullopt;
    const int saved = written + keptOriginal;
    const int total = totalHandled();
    // A problem was found, so the list has a first entry; its folder may belong to a milder
    // failure than the one ranked highest.
    const QString folder = FilePaths::lastComponent(failures.first().folder);
    if (*problem == WriteProblem::outOfSpace) {
        std::optional<QString> needed;
        if (bytesStillNeeded)
            needed = Bytes::rounded(*bytesStillNeeded);
        return Trouble::diskFull(saved, total, needed);
    }
    // With 3 of 5 saved, a read-only failure falls through to saveRefused(folder, 3, 5), which
    // carries the counts.
    if (*problem == WriteProblem::readOnlyVolume && saved == 0)
        return Trouble::destinationUnwritable(folder);
    return Trouble::saveRefused(folder, saved, total);
}

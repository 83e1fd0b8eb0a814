/*
 * Sorts a failed write by comparing the error, then its direct cause, with known codes from the
 * file and POSIX domains.
 */
#include "BrevixCore/Troubles/WriteProblem.h"

#include <optional>

namespace {

std::optional<WriteProblem> recognise(const PlatformError& error)
{
    if (error.is(PlatformError::fileDomain, PlatformError::fileWriteOutOfSpace)
        || error.is(PlatformError::posixDomain, 28 /* ENOSPC */))
        return WriteProblem::outOfSpace;
    if (error.is(PlatformError::fileDomain, PlatformError::fileWriteVolumeReadOnly)
        || error.is(PlatformError::posixDomain, 30 /* EROFS */))
        return WriteProblem::readOnlyVolume;
    return std::nullopt;
}

}

WriteProblem writeProblemFrom(const PlatformError& error)
{
    if (auto problem = recognise(error))
        return *problem;
    // An unrecognised outer error does not settle the matter: one wrapping POSIX code 28 still
    // gives outOfSpace.
    if (error.underlying) {
        if (auto problem = recognise(*error.underlying))
            return *problem;
    }
    return WriteProblem::refused;
}

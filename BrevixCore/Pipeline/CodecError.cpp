/*
 * Gives each failed encode the sentence the user sees, and sorts the failures of making the output
 * from those of reading the source. Exceptions thrown by a picture's work arrive through
 * caughtAsCodecError and become plain values here. Neither switch has a default, so a new kind
 * needs its own case in both.
 */
#include "BrevixCore/Pipeline/CodecError.h"

#include "BrevixCore/Pipeline/PlatformEncoders/HeicEncoder.h"

#include <exception>
#include <new>

QString CodecError::description() const
{
    switch (kind) {
    case Kind::tooBigForWebP:
        return QStringLiteral("WebP cannot go over ") + QString::number(16383) + QStringLiteral(" px, and this picture is ")
            + QString::number(number) + QStringLiteral(" px. Limit the long edge, or pick another format.");
    case Kind::tooBigForHEIC:
        return QStringLiteral("HEIC cannot go over ") + QString::number(HeicEncoder::maximumSide)
            + QStringLiteral(" px, and this picture is ") + QString::number(number)
            + QStringLiteral(" px. Limit the long edge, or pick another format.");
    case Kind::wouldLoseFrames:
        return QStringLiteral("Kept as it is. This has ") + QString::number(number)
            + QStringLiteral(" frames and compressing would leave only the first.");
    case Kind::unreadable:
        return QStringLiteral("The file could not be read.");
    case Kind::undecodable:
        return QStringLiteral("This file is not a decodable image.");
    case Kind::encodingFailed:
        return QStringLiteral("Encoding the compressed image failed.");
    case Kind::damaged:
        return QStringLiteral("This file is incomplete. Some of it is missing.");
    case Kind::encoderLibrary:
        return libraryText;
    case Kind::tooLargeToOpen:
        return QStringLiteral("This picture is too large to open: ") + QString::number(number) + QStringLiteral(" \u00D7 ")
            + QString::number(height) + QStringLiteral(" px.");
    case Kind::outOfMemory:
        return QStringLiteral("There was not enough memory for this picture. Try again with fewer pictures at once.");
    }
    // Reached only by a kind outside the enumerators.
    return {};
}

bool CodecError::arisesInEncoding() const
{
    switch (kind) {
    case Kind::tooBigForWebP:
    case Kind::tooBigForHEIC:
    case Kind::encodingFailed:
    case Kind::encoderLibrary:
    // The kind does not record the step that ran out, so an allocation that failed while decoding
    // counts here too.
    case Kind::outOfMemory:
        return true;
    case Kind::wouldLoseFrames:
    case Kind::unreadable:
    case Kind::undecodable:
    case Kind::damaged:
    case Kind::tooLargeToOpen:
        return false;
    }
    return false;
}

CodecError CodecError::fromCurrentException()
{
    try {
        // Throws the current exception again so the handlers below can sort it by type. With no
        // exception in flight, a bare throw ends the program.
        throw;
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    } catch (...) {
        // SpareCores::Stopped would land here as well, which is why caughtAsCodecError lets it
        // through before calling this.
        return encodingFailed();
    }
}

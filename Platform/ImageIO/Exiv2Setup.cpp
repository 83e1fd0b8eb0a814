/*
 * Starts Exiv2 behind a once-flag, so concurrent first callers wait until it is ready, and gives
 * its XMP toolkit a callback onto the shared mutex.
 */
#include "Platform/ImageIO/Exiv2Setup.h"

#include <exiv2/exiv2.hpp>

namespace {

void lockXmp(void*, bool lock)
{
    if (lock)
        Exiv2Setup::xmpLock().lock();
    else
        Exiv2Setup::xmpLock().unlock();
}

}

std::recursive_mutex& Exiv2Setup::xmpLock()
{
    static std::recursive_mutex lock;
    return lock;
}

void Exiv2Setup::ensure()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(lockXmp, nullptr);
    });
}

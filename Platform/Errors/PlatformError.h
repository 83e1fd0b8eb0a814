// The error value that our file operations hand upwards: a domain, a numeric code within it, a
// readable text and, optionally, the lower-level error that caused it. Code that has to tell
// "disk full" from "read-only disk" from everything else looks at domain and code, never at the
// text. The file domain's codes keep the numbers the desktop platform gave its file-operation
// errors, so values recorded by older builds or other tools still mean the same thing.
#pragma once

#include <QString>

#include <memory>

struct PlatformError {
    // errno values, unchanged (ENOSPC is 28 and EROFS is 30 on Linux as elsewhere).
    static inline const QString posixDomain = QStringLiteral("posix");
    // Failures of a whole file operation (open, write, copy, rename) with the codes below.
    static inline const QString fileDomain = QStringLiteral("file");

    static constexpr int fileNoSuchFile = 4;
    static constexpr int fileReadUnknown = 256;
    static constexpr int fileReadNoPermission = 257;
    static constexpr int fileReadNoSuchFile = 260;
    static constexpr int fileWriteUnknown = 512;
    static constexpr int fileWriteNoPermission = 513;
    static constexpr int fileWriteInvalidFileName = 514;
    static constexpr int fileWriteFileExists = 516;
    static constexpr int fileWriteOutOfSpace = 640;
    static constexpr int fileWriteVolumeReadOnly = 642;

    QString domain;
    int code = 0;
    QString text;
    // Shared so that copies stay cheap; never modified once made.
    std::shared_ptr<const PlatformError> underlying;

    // An errno value as it stands, with the system's English description as its text.
    static PlatformError posix(int errnoValue);
    // A failed write, open-for-write, copy or rename of `path`, with the errno that caused it
    // kept as the underlying error.
    static PlatformError fileWrite(int errnoValue, const QString& path);
    // A failed open or read of `path`, with the errno kept as the underlying error.
    static PlatformError fileRead(int errnoValue, const QString& path);

    bool is(const QString& inDomain, int withCode) const { return domain == inDomain && code == withCode; }

    // Compares the whole chain of underlying errors, not the pointers that hold it.
    bool operator==(const PlatformError& other) const;
};

/*
 * Pins down how a write error is sorted into out of space, read-only volume or plain refusal. A
 * table of hand-built errors fixes which pairs of domain and code count and how far down the chain
 * of causes the search goes. The remaining tests start from errno values, one of them taken from a
 * write that really fails, and pass them through the PlatformError factories.
 */
#include "BrevixCore/Troubles/WriteProblem.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

PlatformError error(const QString& domain, int code)
{
    return {domain, code, QString(), nullptr};
}

// Both errors come in by value, so the outer copy can be changed and returned. Calls nest: over(a,
// over(b, c)) gives a chain of a above b above c.
PlatformError over(PlatformError outer, PlatformError cause)
{
    outer.underlying = std::make_shared<const PlatformError>(std::move(cause));
    return outer;
}

const QString posix = PlatformError::posixDomain;
const QString file = PlatformError::fileDomain;

}

TEST(WriteProblem, ClassifiesTheErrorAndOneLevelBelowIt)
{
    struct Case {
        const char* what;
        PlatformError error;
        WriteProblem expected;
    };
    // A code counts only with its domain: 28 means out of space under posix but a refusal under
    // the file domain. In the last row 28 lies two levels down, so the search ends at posix 1 and
    // gives refused.
    const Case cases[] = {
        {"posix 28", error(posix, 28), WriteProblem::outOfSpace},
        {"posix 30", error(posix, 30), WriteProblem::readOnlyVolume},
        {"file 640", error(file, 640), WriteProblem::outOfSpace},
        {"file 642", error(file, 642), WriteProblem::readOnlyVolume},
        {"code 28 outside posix", error(file, 28), WriteProblem::refused},
        {"code 640 outside the file domain", error(posix, 640), WriteProblem::refused},
        {"unknown domain", error("codec", 28), WriteProblem::refused},
        {"permission", error(posix, 13), WriteProblem::refused},
        {"file 512 over posix 30", over(error(file, 512), error(posix, 30)), WriteProblem::readOnlyVolume},
        {"file 512 over posix 28", over(error(file, 512), error(posix, 28)), WriteProblem::outOfSpace},
        {"outer wins: 642 over posix 28", over(error(file, 642), error(posix, 28)), WriteProblem::readOnlyVolume},
        {"only one level: 512 over 1 over 28", over(error(file, 512), over(error(posix, 1), error(posix, 28))),
         WriteProblem::refused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writeProblemFrom(c.error), c.expected) << c.what;
}

TEST(WriteProblem, RealFullDeviceReadsAsOutOfSpace)
{
    // On Linux this device fails writes with ENOSPC, which gives a real full-disk error without
    // filling a disk; elsewhere the test is skipped.
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    const int fd = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    const char byte = 'x';
    const ssize_t written = ::write(fd, &byte, 1);
    // Taken before close, which may overwrite errno.
    const int savedErrno = errno;
    ::close(fd);
    ASSERT_EQ(written, -1);
    EXPECT_EQ(writeProblemFrom(PlatformError::fileWrite(savedErrno, "/dev/full")), WriteProblem::outOfSpace);
    EXPECT_EQ(writeProblemFrom(PlatformError::posix(savedErrno)), WriteProblem::outOfSpace);
}

TEST(WriteProblem, OurOwnFileErrorsClassifyThroughTheirCodes)
{
    EXPECT_EQ(writeProblemFrom(PlatformError::fileWrite(EROFS, "/ro/a.jpg")), WriteProblem::readOnlyVolume);
    // A used-up quota counts as out of space, even if the volume itself has room left.
    EXPECT_EQ(writeProblemFrom(PlatformError::fileWrite(EDQUOT, "/q/a.jpg")), WriteProblem::outOfSpace);
    EXPECT_EQ(writeProblemFrom(PlatformError::fileWrite(EACCES, "/x/a.jpg")), WriteProblem::refused);
}

/*
 * Pins down how errno values become error objects. A POSIX error carries the number and a text; a
 * file error wraps it, adding a code chosen from the errno and the direction of access, and a
 * sentence naming the file. The wrapped error hangs from a shared pointer, and equality has to
 * compare what it points to.
 */
#include "Platform/Errors/PlatformError.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(PlatformError, PosixKeepsTheErrnoAndDescribesItInEnglish)
{
    const PlatformError error = PlatformError::posix(ENOSPC);
    EXPECT_EQ(error.domain, PlatformError::posixDomain);
    // The literals 28 and 30 are Linux's ENOSPC and EROFS, so the number must pass through
    // unchanged.
    EXPECT_EQ(error.code, 28);
    EXPECT_EQ(error.text, "No space left on device");
    EXPECT_EQ(error.underlying, nullptr);
    EXPECT_EQ(PlatformError::posix(EROFS).code, 30);
}

TEST(PlatformError, UnknownErrnoStillGetsAText)
{
    EXPECT_EQ(PlatformError::posix(99999).text, "Error 99999");
}

TEST(PlatformError, FileErrorsClassifyTheErrnoAndKeepItUnderneath)
{
    struct Case {
        int errnoValue;
        bool write;
        int code;
    };
    // The direction matters: ENOENT and EACCES give different codes for a write and a read. EIO
    // has no code of its own and falls to the unknown one of its direction.
    const Case cases[] = {
        {ENOSPC, true, PlatformError::fileWriteOutOfSpace},
        {EDQUOT, true, PlatformError::fileWriteOutOfSpace},
        {EROFS, true, PlatformError::fileWriteVolumeReadOnly},
        {EACCES, true, PlatformError::fileWriteNoPermission},
        {EPERM, true, PlatformError::fileWriteNoPermission},
        {EEXIST, true, PlatformError::fileWriteFileExists},
        {ENAMETOOLONG, true, PlatformError::fileWriteInvalidFileName},
        {ENOENT, true, PlatformError::fileNoSuchFile},
        {EIO, true, PlatformError::fileWriteUnknown},
        {ENOENT, false, PlatformError::fileReadNoSuchFile},
        {EACCES, false, PlatformError::fileReadNoPermission},
        {EIO, false, PlatformError::fileReadUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "errno " << c.errnoValue << (c.write ? " write" : " read"));
        const PlatformError error = c.write ? PlatformError::fileWrite(c.errnoValue, "/tmp/out/a.jpg")
                                            : PlatformError::fileRead(c.errnoValue, "/tmp/out/a.jpg");
        EXPECT_EQ(error.domain, PlatformError::fileDomain);
        EXPECT_EQ(error.code, c.code);
        // ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(error.underlying, nullptr);
        EXPECT_EQ(*error.underlying, PlatformError::posix(c.errnoValue));
    }
}

TEST(PlatformError, FileErrorTextNamesTheFileNotItsFolder)
{
    EXPECT_EQ(PlatformError::fileWrite(ENOSPC, "/media/card/out/a.jpg").text,
              "Couldn’t save “a.jpg”. No space left on device.");
    EXPECT_EQ(PlatformError::fileRead(ENOENT, "/home/me/b.png").text,
              "Couldn’t open “b.png”. No such file or directory.");
}

TEST(PlatformError, EqualityFollowsTheUnderlyingChainNotThePointers)
{
    const PlatformError a = PlatformError::fileWrite(ENOSPC, "/x/a.jpg");
    const PlatformError sameValue = PlatformError::fileWrite(ENOSPC, "/x/a.jpg");
    EXPECT_NE(a.underlying, sameValue.underlying);
    EXPECT_EQ(a, sameValue);

    // The copy shares the cause with a; giving it a new pointer leaves a untouched.
    PlatformError otherCause = a;
    otherCause.underlying = std::make_shared<const PlatformError>(PlatformError::posix(EIO));
    EXPECT_NE(a, otherCause);

    PlatformError noCause = a;
    noCause.underlying = nullptr;
    // Both orders, since a null cause may stand on either side of the comparison.
    EXPECT_NE(a, noCause);
    EXPECT_NE(noCause, a);
}

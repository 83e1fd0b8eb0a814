// The toolkit gate: the label's decoding, the refusals, reading a label from note bytes that may
// lie about their sizes, and the label the build writes into `tessary`.

#include "main/BuiltProgram.h"
#include "main/LinkedSDK.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using LinkedSDK::Version;

TEST(LinkedSDK, DecodeKeepsMajorAndMinorAndTheGateAcceptsQt64AndLater)
{
    EXPECT_EQ(LinkedSDK::decode(0x00190900), (Version{25, 9}));
    EXPECT_EQ(LinkedSDK::decode(0xFFFFFFFF), (Version{0xFFFF, 0xFF}));
    for (const Version accepted : {Version{6, 4}, Version{6, 10}, Version{7, 0}})
        EXPECT_EQ(LinkedSDK::refusal(accepted), std::nullopt) << accepted.major << '.' << accepted.minor;
    EXPECT_TRUE(LinkedSDK::refusal(Version{6, 3})->startsWith(
        "This binary is labelled Qt 6.3, so Qt draws it with other controls and every photograph of it is wrong. "));
    EXPECT_TRUE(LinkedSDK::refusal(Version{6, 3})->contains("make build"));
    EXPECT_TRUE(LinkedSDK::refusal(Version{5, 10})->startsWith("This binary is labelled Qt 5.10, "));
    EXPECT_EQ(LinkedSDK::refusal(std::nullopt),
              "This binary carries no toolkit label, so which controls Qt draws is unknown.");
}

// A note segment built by hand: each note's header, owner and descriptor, padded.
struct Notes
{
    std::vector<unsigned char> bytes;

    Notes& word(std::uint32_t value)
    {
        const auto* raw = reinterpret_cast<const unsigned char*>(&value);
        bytes.insert(bytes.end(), raw, raw + 4);
        return *this;
    }
    Notes& text(const char* padded, std::size_t size)
    {
        bytes.insert(bytes.end(), padded, padded + size);
        return *this;
    }
    // A well-formed note with a four-byte descriptor.
    Notes& note(const char* owner8, std::uint32_t type, std::uint32_t value)
    {
        return word(8).word(4).word(type).text(owner8, 8).word(value);
    }
    std::optional<std::uint32_t> label(std::size_t alignment = 4) const
    {
        return LinkedSDK::labelIn(bytes.data(), bytes.size(), alignment);
    }
};

TEST(LinkedSDK, FindsTheLabelAmongOtherNotesAndNeverReadsPastTheSegment)
{
    // The GNU build-id note first, then ours.
    Notes both;
    both.word(4).word(8).word(3).text("GNU\0", 4).word(1).word(2).note("Tessary\0", 1, 0x060402);
    EXPECT_EQ(both.label(), 0x060402u);

    EXPECT_EQ(Notes().note("Tessary\0", 2, 0x060402).label(), std::nullopt) << "another type";
    EXPECT_EQ(Notes().note("Tessarx\0", 1, 0x060402).label(), std::nullopt) << "another owner";
    EXPECT_EQ(Notes().word(8).word(8).word(1).text("Tessary\0", 8).word(0x060402).word(0).label(), std::nullopt)
        << "a descriptor of the wrong size";
    // Sizes that point past the end, including ones that wrap when padded.
    for (const std::uint32_t nameSize : {0xFFFFFFFFu, 0xFFFFFFFDu, 1000u}) {
        Notes lying;
        lying.word(nameSize).word(4).word(1).text("Tessary\0", 8).word(0x060402);
        EXPECT_EQ(lying.label(), std::nullopt) << nameSize;
    }
    Notes longDescriptor;
    longDescriptor.word(8).word(0xFFFFFFFF).word(1).text("Tessary\0", 8).word(0x060402);
    EXPECT_EQ(longDescriptor.label(), std::nullopt);
    // Cut short anywhere, the label is not found and nothing beyond the cut is read (ASan).
    const Notes whole = Notes().note("Tessary\0", 1, 0x060402);
    for (std::size_t size = 0; size < whole.bytes.size(); ++size) {
        std::vector<unsigned char> cut(whole.bytes.begin(), whole.bytes.begin() + std::ptrdiff_t(size));
        EXPECT_EQ(LinkedSDK::labelIn(cut.data(), cut.size(), 4), std::nullopt) << size;
    }
    EXPECT_EQ(LinkedSDK::labelIn(nullptr, 24, 4), std::nullopt);
}

TEST(LinkedSDK, OnlyTheProgramCarriesALabel)
{
    // This test program is no `tessary`: neither it nor a library it loaded answers for it.
    EXPECT_EQ(LinkedSDK::ofThisProcess(), std::nullopt);
}

// The note as the build writes it: header, owner, and where the packed version starts.
const QByteArray noteHead = QByteArray("\x08\0\0\0\x04\0\0\0\x01\0\0\0Tessary\0", 20);

TEST(LinkedSDK, TheBuiltProgramCarriesTheQtItIsBuiltAgainst)
{
    QFile program(TESSARY_BINARY);
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray bytes = program.readAll();
    const qsizetype at = bytes.indexOf(noteHead);
    ASSERT_GE(at, 0) << "no toolkit label in " TESSARY_BINARY;
    const auto* note = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    EXPECT_EQ(LinkedSDK::labelIn(note, 24, 4), std::uint32_t(QT_VERSION));
    // Its refusal-free run is in EntryCommandTest: "--spec-diff" and "--snapshot" reach their modes.
}

// A copy of `tessary` whose label says something else is refused in one line, before anything runs.
TEST(LinkedSDK, AProgramWithAnOldOrDamagedLabelRefusesTheProofModes)
{
    QFile program(TESSARY_BINARY);
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const qsizetype at = program.readAll().indexOf(noteHead);
    ASSERT_GE(at, 0);
    QTemporaryDir dir;
    struct Case { qsizetype offset; QByteArray bytes; QStringList arguments; QString says; };
    const Case cases[] = {
        {20, QByteArray("\x00\x03\x06\x00", 4), {"--snapshot", dir.filePath("proofs")}, "✗ " + *LinkedSDK::refusal(Version{6, 3}) + "\n"},
        {12, "Tessarx", {"--spec-diff"}, "✗ " + *LinkedSDK::refusal(std::nullopt) + "\n"},
    };
    // One copy, patched further for each case (the damaged owner hides the old label too).
    const QString copy = dir.filePath("tessary");
    ASSERT_TRUE(QFile::copy(TESSARY_BINARY, copy));
    for (const Case& c : cases) {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(at + c.offset));
        ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        file.close();
        const BuiltProgram::Outcome run = BuiltProgram::run(c.arguments, dir.filePath("home"), dir.filePath("config"), dir.path(), copy);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.err, c.says);
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("proofs")));
    // Modes that photograph nothing do not ask.
    EXPECT_EQ(BuiltProgram::run({"--version"}, dir.filePath("home"), dir.filePath("config"), dir.path(), copy).status, 0);
}

}

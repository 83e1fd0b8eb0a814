/*
 * Runs batch items through FileMark::of and compares the mark, or its absence, with a table in
 * which several rules often apply to the same item. Each row gives a status and a function that
 * adds further facts, such as a diagnosis, so the rows together pin down which rule wins. A second
 * test covers equality, which the table's comparisons depend on, and the spoken form of a mark.
 */
#include "BrevixUI/PictureMarks/FileMark.h"

#include "BrevixCore/Pipeline/CodecError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Kind = FileMark::Kind;
using Verdict = Diagnosis::Verdict;

// Takes isWarning before the remedy, the reverse of the order in the braces below, so check both
// when adding an argument.
Diagnosis advice(Verdict verdict, const char* finding, bool isWarning = false,
                 std::optional<Remedy> remedy = std::nullopt)
{
    return {verdict, QString::fromUtf8(finding), remedy, isWarning};
}

TEST(FileMark, TheFirstRuleThatAppliesDecides)
{
    struct Case {
        const char* what;
        ItemStatus status;
        // Runs after the status is set, so it sees the item with its status in place.
        std::function<void(BatchItem&)> set;
        std::optional<FileMark> mark;
    };
    // Builds the expected mark, which has no remedy. It is separate from ItemStatus::failed, which
    // builds the input.
    const auto failed = [](const char* message) { return FileMark {Kind::failed, QString::fromUtf8(message), {}}; };
    // The [&] functions in the table refer to these two, which must therefore stay alive until the
    // loop has finished.
    const Diagnosis damaged = advice(Verdict::fail, "Damaged file");
    const Diagnosis tooWide = advice(Verdict::none, "Too wide for WebP", true, Remedy::useJPEG());
    // Failures win. A failed item with compressedBytes set gets the saving message and its reason
    // “disk” is not shown; without those bytes the reason is used, then the damaged finding, then
    // a general sentence. A reason of only spaces counts as none. A failing verdict also outranks
    // cancelling, and so does alreadyOptimal, but a cancelled item with a win gets no mark.
    // Warnings keep their remedy, whereas a good mark drops it, as the stripExtras row shows. With
    // nothing to gain, a ready item is good but a queued one is skipped, with its finding as the
    // message.
    const Case cases[] {
        {"failed while saving, even when damaged", ItemStatus::failed("disk"),
         [&](BatchItem& i) { i.compressedBytes = 10; i.diagnosis = damaged; }, failed("It couldn’t be saved.")},
        // A failure before the picture was compressed says what went wrong, and what to do, in the
        // words of its reason, as the stage does; a full stop closes words that lack one.
        {"too wide for its format: the reason and its remedy",
         ItemStatus::failedInEncoding(CodecError::tooBigForWebP(17000).description()), [](BatchItem&) {},
         failed("WebP cannot go over 16383 px, and this picture is 17000 px. Limit the long edge, or pick another "
                "format.")},
        {"failed and damaged: its reason", ItemStatus::failed(CodecError::damaged().description()),
         [&](BatchItem& i) { i.diagnosis = damaged; }, failed("This file is incomplete. Some of it is missing.")},
        {"a reason without its full stop", ItemStatus::failed(ItemStatus::unsupportedReason()), [](BatchItem&) {},
         failed("Not a supported image type.")},
        {"failed and damaged, without a reason", ItemStatus::failed(""), [&](BatchItem& i) { i.diagnosis = damaged; },
         failed("This file is damaged.")},
        {"failed without advice or reason", ItemStatus::failed("  "), [](BatchItem&) {},
         failed("This file can’t be opened.")},
        {"read, but its file could not be made, without a reason", ItemStatus::failedInEncoding(""),
         [](BatchItem&) {}, failed("It couldn’t be compressed.")},
        {"cancelled but unreadable", ItemStatus::cancelled(), [&](BatchItem& i) { i.diagnosis = damaged; },
         failed("This file is damaged.")},
        {"the finding must match exactly", ItemStatus::queued(),
         [](BatchItem& i) { i.diagnosis = advice(Verdict::fail, "damaged file"); }, failed("This file can’t be opened.")},
        {"cancelled and already optimal", ItemStatus::cancelled(), [](BatchItem& i) { i.alreadyOptimal = true; },
         FileMark {Kind::skipped, QStringLiteral("Already as small as it gets. The original is kept."), {}}},
        {"cancelled", ItemStatus::cancelled(), [](BatchItem& i) { i.diagnosis = advice(Verdict::win, "Big"); },
         std::nullopt},
        {"ready without advice", ItemStatus::ready(), [](BatchItem&) {}, std::nullopt},
        {"a warning on a saved picture keeps its remedy", ItemStatus::saved(),
         [&](BatchItem& i) { i.diagnosis = tooWide; },
         FileMark {Kind::warning, QStringLiteral("Too wide for WebP."), Remedy::useJPEG()}},
        {"savings ahead", ItemStatus::processing(), [](BatchItem& i) { i.diagnosis = advice(Verdict::win, "Big"); },
         FileMark {Kind::good, QStringLiteral("Nothing will be lost."), {}}},
        {"savings made", ItemStatus::saved(), [](BatchItem& i) { i.diagnosis = advice(Verdict::win, "Big"); },
         FileMark {Kind::good, QStringLiteral("Compressed. Nothing lost."), {}}},
        {"nothing to gain, done", ItemStatus::ready(),
         [](BatchItem& i) { i.diagnosis = advice(Verdict::none, "Nothing to save", false, Remedy::stripExtras()); },
         FileMark {Kind::good, QStringLiteral("Compressed. Nothing lost."), {}}},
        {"nothing to gain, queued", ItemStatus::queued(),
         [](BatchItem& i) { i.diagnosis = advice(Verdict::none, "Animated, kept as is"); },
         FileMark {Kind::skipped, QStringLiteral("Animated, kept as is."), {}}},
    };
    for (const Case& c : cases) {
        BatchItem item;
        item.status = c.status;
        c.set(item);
        // An empty optional equals only another empty one, so a row expecting no mark fails if any
        // mark is returned.
        EXPECT_EQ(FileMark::of(item), c.mark) << c.what;
    }
}

TEST(FileMark, MarksDifferingOnlyInTheirRemedyDiffer)
{
    const FileMark resize {Kind::warning, QStringLiteral("Very large."), Remedy::resize(2048)};
    // Same kind and message, but 4096 in place of 2048: equality has to look inside the remedy,
    // not just at whether there is one.
    EXPECT_NE(resize, (FileMark {Kind::warning, resize.message, Remedy::resize(4096)}));
    EXPECT_NE(resize, (FileMark {Kind::warning, resize.message, std::nullopt}));
    EXPECT_EQ(resize, (FileMark {Kind::warning, resize.message, Remedy::resize(2048)}));
    // The spoken text puts the kind in words before the message, so that it is not conveyed by
    // looks alone.
    EXPECT_EQ((FileMark {Kind::failed, QStringLiteral("This file is damaged."), {}}).spokenText(),
              QStringLiteral("Failed. This file is damaged."));
}

}

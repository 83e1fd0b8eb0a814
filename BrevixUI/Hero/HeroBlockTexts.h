#pragma once
// The words of the summary block: its eyebrow, number and explanation line as drawn and as
// spoken, and the three texts of one picture's line. The window hands every size and percentage
// over as text; these only put them into sentences (and spell out " KB" and " MB" for a screen
// reader). Main thread, like the block that speaks them.

#include "BrevixUI/Stage/HeroBlockMode.h"

#include <QString>

#include <optional>

namespace HeroBlock {

// "image" for a count of 1, "images" otherwise.
QString imagesWord(int count);

// The eyebrow as written, before it is upper-cased for display: empty in the picture state. The
// queued eyebrow with the worth-fixing count reads "12 images · 9 worth fixing" here; on screen
// the diagnosis dot stands between its two halves (queuedEyebrowHalves).
QString eyebrowText(const Mode& mode, bool showsDiagnosis);
// The two texts either side of the diagnosis dot, when the queued eyebrow shows it.
struct EyebrowHalves
{
    QString before; // "12 images ·"
    QString after;  // "9 worth fixing"
};
std::optional<EyebrowHalves> queuedEyebrowHalves(const Mode& mode, bool showsDiagnosis);

// The big number as drawn ("—" when nothing could be saved), and as spoken ("No savings").
QString numberText(const Mode& mode);
QString spokenNumberText(const Mode& mode);

// The explanation line: the first piece in the body ink, the second in the dim ink, joined
// directly. None in the queued and picture states.
struct LinePieces
{
    QString first;
    QString second;
};
std::optional<LinePieces> explanationLine(const Mode& mode);
QString nowinSentence(int count);

// The spoken summary: the eyebrow, number and line texts, empty ones left out, joined by spaces.
QString summaryText(const Mode& mode, bool showsDiagnosis);

// The progress bar's spoken value: "2 of 12 done".
QString progressValue(int done, int count);
QString progressLabel(); // "Compressing"

// A picture line's format as spoken: "JPEG", "Original PNG", "Original PNG → JPEG".
QString formatLabel(const PictureLine& line);
// Its sizes, format and saving: "4.82 MB → 1.11 MB Original PNG → JPEG −77%".
QString spokenText(const PictureLine& line);
// What a screen reader reads for the line's number area: "Original PNG, saved as JPEG,
// 4.82 megabytes to 1.11 megabytes, 77 percent smaller".
QString accessibilityText(const PictureLine& line);

}

#pragma once
// `tessary --selftest FOLDER`: runs the real compression engine over copies of the pictures in a
// folder and checks the result the way a suspicious user would: every original byte for byte the
// same, every saved output a real image that our own decoders read, no two outputs on one path,
// none named like an input, and nothing grown where the original could have been kept (what grew
// for a reason shown in the output is counted in the summary, by reason). It works in a fresh
// private folder in the temporary directory, which it leaves in place with its copies and outputs
// (the start line names it), prints a short report and answers the exit status (0 pass, 1 fail or
// unusable input). Headless; it touches no preferences and no file outside its work folder (and
// the SELFTEST_KEEP folder, when asked).
//
// Environment: SELFTEST_FORMAT (jpeg, png, webp, avif, heic or jxl) with SELFTEST_QUALITY
// (0…1, default 0.6), or SELFTEST_RECIPE (a JSON file of compression settings, which then
// decides alone); SELFTEST_KEEP (a folder that receives every new file of the run).

#include "BrevixCore/Engine/SaveOutcome.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <QByteArray>
#include <QString>
#include <QTextStream>

#include <optional>

namespace SelfTest {

int run(const QString& folder, QTextStream& out);

// Settings from the bytes of a recipe file; none for anything that is not one.
std::optional<CompressionSettings> decodeRecipe(const QByteArray& bytes);
// Lower-case hexadecimal SHA-256.
QString sha256(const QByteArray& bytes);
// The file's bytes, names byte for byte; none when it cannot be read.
std::optional<QByteArray> readAll(const QString& path);
// From the file's attributes; 0 when they cannot be read.
qint64 fileSize(const QString& path);
// Whether our own decoders read the file as a picture.
bool loadsAsImage(const QString& path);
// The quality of SELFTEST_QUALITY: a number from 0 to 1 written without surrounding spaces, else 0.6.
double qualityFrom(const QString& text);
// A save outcome written out field by field, as a developer reads it in the report.
QString describe(const SaveOutcome& outcome);

}

#pragma once
// The modules of a QR code: which squares of the code are dark, without the quiet zone around it.

#include <QString>

#include <optional>
#include <vector>

struct QRModules
{
    int count = 0; // modules along each side
    std::vector<bool> dark; // count × count, rows from the top, each row from the left

    bool operator==(const QRModules&) const = default;

    bool isDark(int row, int column) const { return dark[size_t(row) * size_t(count) + size_t(column)]; }

    // The code of a text, trimmed first; none for an empty text or one too long for any code.
    // The bytes are the text's Latin-1 form when it has one, else its UTF-8 form, so that readers
    // that assume Latin-1 still read plain addresses right. High correction ("H") leaves room for
    // the initials drawn over the code's centre; otherwise "M".
    static std::optional<QRModules> make(const QString& text, bool highCorrection);
};

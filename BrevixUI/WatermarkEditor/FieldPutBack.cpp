/*
 * Restores a field's kept text without losing the cursor's place.
 */
#include "BrevixUI/WatermarkEditor/FieldPutBack.h"

#include <QLineEdit>

#include <algorithm>

namespace FieldPutBack {

bool ifRefused(QLineEdit* field, const QString& typed, const QString& kept)
{
    if (!field || typed == kept || field->text() == kept)
        return false;
    const qsizetype dropped = std::max<qsizetype>(0, typed.size() - kept.size());
    // Read before setText moves the cursor: "abcde" cut to "abcd" with the cursor at 3 gives 2.
    const qsizetype cursor = std::clamp<qsizetype>(field->cursorPosition() - dropped, 0, kept.size());
    field->setText(kept);
    field->setCursorPosition(int(cursor));
    return true;
}

}

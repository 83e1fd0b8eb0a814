#pragma once
// The saved-watermark library as pure operations on its ordered list of rows: each takes the list
// and gives back a changed list or a row, never reordering what it keeps. The caller owns the list
// and saves it through a WatermarkStoring store.

#include "BrevixCore/Watermark/SavedWatermark.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace WatermarkLibrary {

// Why a row could not be stored.
struct Problem
{
    enum class Kind { duplicateName, emptyName, emptyMark };

    Kind kind = Kind::emptyName;
    QString name; // for duplicateName: the trimmed name that clashed

    bool operator==(const Problem&) const = default;

    static Problem duplicateName(const QString& name) { return {Kind::duplicateName, name}; }
    static Problem emptyName() { return {Kind::emptyName, {}}; }
    static Problem emptyMark() { return {Kind::emptyMark, {}}; }
};

// The editor's words for a problem (shown at the name field, or at the mark's content).
QString message(const Problem& problem);

using Changed = std::variant<QList<SavedWatermark>, Problem>;

// The library with the row appended under its checked name. A blank mark is refused before the
// name is looked at.
Changed add(const SavedWatermark& row, const QList<SavedWatermark>& library);
// The row stored in place of the row with its id (others stay where they are), or appended when
// no row has it. A row may keep its own name in another letter case.
Changed replace(const SavedWatermark& row, const QList<SavedWatermark>& library);
// A copy of the row under a new id and a free name ending in "copy"; the library is unchanged.
std::optional<SavedWatermark> duplicate(const QUuid& id, const QList<SavedWatermark>& library);
QList<SavedWatermark> remove(const QUuid& id, const QList<SavedWatermark>& library);

// The row a mark belongs to: by its link when that row exists, else the first row of the same
// design.
std::optional<SavedWatermark> row(const Watermark& mark, const QList<SavedWatermark>& library);
// A new row for each mark in use that has no row yet (blank marks and none skipped; two equal marks
// give one row). Existing rows are never changed.
QList<SavedWatermark> absorb(const QList<std::optional<Watermark>>& marks, const QList<SavedWatermark>& library);

// The trimmed wish ("Watermark" when empty), else it with " 2", " 3", ... until no row has it.
QString uniqueName(const QString& wish, const QList<SavedWatermark>& library);
// The trimmed name when no other row than `row` has it, or the problem.
std::variant<QString, Problem> validatedName(const QString& name, const QList<SavedWatermark>& library,
                                             const SavedWatermark& row);
// Whether some row's name is the name, without regard to letter case.
bool isNameTaken(const QString& name, const QList<SavedWatermark>& library);

}

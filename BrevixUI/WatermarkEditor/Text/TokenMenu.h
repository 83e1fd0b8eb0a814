// What the chips under the watermark text field insert, and the "Add" menu's entries for the
// picture the editor shows: a "From the photo" heading (always a disabled item: styles draw menu
// section titles unevenly), Date taken, Camera, Lens and Exposure (each with the picture's value
// after two spaces, disabled without one), a separator, File name and Counter (always enabled).
// Pure.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"

#include <QList>
#include <QString>

#include <optional>

namespace TokenMenu {

struct Entry
{
    enum class Kind { heading, item, separator };
    Kind kind = Kind::item;
    QString title; // for a heading and an item
    bool enabled = false;
    std::optional<Watermark::Token> token; // an item's
    bool operator==(const Entry&) const = default;
};

inline const QString heading = QStringLiteral("From the photo");

// The symbols of the large chips, in their order.
QStringList symbols();
// What a symbol chip inserts: a space and the symbol.
QString insertedSymbol(const QString& symbol);
// What a token's chip or item inserts: the Year token after a space, every other token after a
// space, a middle dot and a space.
QString inserted(Watermark::Token token);

QList<Entry> entries(const Watermark::TokenValues& values);

}

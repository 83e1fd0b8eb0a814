/*
 * Supplies the chips' inserted strings and the "Add" menu's entries as plain values. entries()
 * puts them in display order, and item() decides each token's text and whether it can be chosen.
 */
#include "BrevixUI/WatermarkEditor/Text/TokenMenu.h"

namespace TokenMenu {

namespace {

Entry item(Watermark::Token token, const Watermark::TokenValues& values, bool alwaysEnabled)
{
    const QString value = values.value(token);
    QString text = title(token);
    // An empty value adds nothing, so the title stands without trailing spaces.
    if (!value.isEmpty())
        text += QStringLiteral("  ") + value;
    return {Entry::Kind::item, text, alwaysEnabled || !value.isEmpty(), token};
}

}

QStringList symbols()
{
    return {QStringLiteral("©"), QStringLiteral("®"), QStringLiteral("™")};
}

QString insertedSymbol(const QString& symbol)
{
    return QLatin1Char(' ') + symbol;
}

QString inserted(Watermark::Token token)
{
    // The outer space matters when the text is appended to the mark; TokenInserter trims it and
    // spaces the text itself.
    const QString prefix = token == Watermark::Token::year ? QStringLiteral(" ") : QStringLiteral(" · ");
    return prefix + placeholder(token);
}

QList<Entry> entries(const Watermark::TokenValues& values)
{
    using Token = Watermark::Token;
    QList<Entry> result{{Entry::Kind::heading, heading, false, std::nullopt}};
    for (const Token token : {Token::date, Token::camera, Token::lens, Token::exposure})
        result.append(item(token, values, false));
    result.append({Entry::Kind::separator, QString(), false, std::nullopt});
    // These two stay enabled even when the picture gives them no value.
    for (const Token token : {Token::file, Token::counter})
        result.append(item(token, values, true));
    return result;
}

}

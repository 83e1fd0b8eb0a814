// One tagged element of a screen as the design-contract check sees it: whether it is shown, the
// text it shows and where it sits, in points from the top-left corner of the window's content.
// The application's views and the contract's mockup are both reduced to these, so the two can be
// compared tag by tag.
//
// The JSON form has exactly the keys "tag", "shown", "text", "x", "y", "width" and "height".
// Writing puts all seven; reading requires all seven with their types ("shown" a JSON boolean,
// the measures numbers) and reads nothing else: a contract file that lacks one is not guessed at.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <map>
#include <optional>

struct SpecFact
{
    QString tag;
    bool shown = false;
    QString text; // empty when the element shows none or its text is not part of the contract
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const SpecFact&) const = default;

    QJsonObject toJson() const;
    // None when a key is missing or has the wrong type.
    static std::optional<SpecFact> fromJson(const QJsonValue& value);

    // For a person: ✓ rail.foot.cancel "Cancel" 72×28 @900,24 ("·" when not shown), each measure
    // a whole number truncated toward zero.
    QString textForm() const;
};

// A screen's facts by tag, in ascending tag order.
using SpecFacts = std::map<QString, SpecFact>;

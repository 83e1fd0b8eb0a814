// The playground's six text roles, four weights and three interface scales; the font a role
// gives at a scale, and the token shadow resolved for a colour scheme.
#pragma once

#include "DesignKit/Theme/ColorScheme.h"
#include "RQPlayground/Tokens/RQGenerated.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

enum class RQTextRole { display, title, heading, body, label, caption };
enum class RQFontWeight { regular, medium, semibold, bold };
enum class RQUIScale { standard, large, larger }; // raw values "default", "large", "larger"

namespace RQText {

double pointSize(RQTextRole role);
RQFontWeight defaultWeight(RQTextRole role);
const QList<RQTextRole>& allRoles();

QString rawValue(RQFontWeight weight);
std::optional<RQFontWeight> weightFromRawValue(const QString& raw);
const QList<RQFontWeight>& allWeights();
QFont::Weight fontWeight(RQFontWeight weight);

QString rawValue(RQUIScale scale);
std::optional<RQUIScale> scaleFromRawValue(const QString& raw);
const QList<RQUIScale>& allScales();
double factor(RQUIScale scale);

}

// What a text role sets: the interface font at the role's size times the scale, in the given
// weight or the role's own, digits of equal width on request.
struct RQTextModifier
{
    RQUIScale scale = RQUIScale::standard;
    RQTextRole role = RQTextRole::body;
    std::optional<RQFontWeight> weight;
    bool tabularNumbers = false;

    double size() const;
    RQFontWeight resolvedWeight() const;
    // A whole new font (nothing of a font set further out survives). Qt loads fonts at whole
    // pixel sizes, so 16.5 draws at 17; size() keeps the exact value. Noto Sans draws its
    // digits with equal advances already, which is what tabularNumbers asks for.
    QFont font() const;
};

// One drop shadow: black at the scheme's opacity, radius blur / 2, offset (0, y).
struct RQShadowModifier
{
    ColorScheme scheme = ColorScheme::light;
    RQGenerated::ShadowSpec spec;

    QColor color() const;
    double radius() const { return spec.blur * 0.5; }
    QPointF offset() const { return {0, spec.y}; }
};

// The design tokens: the "forma" and "house" palettes, the six accents, the twenty text styles,
// the two elevation shadows and the scales of spacing, radii, borders, opacities, sizes and
// durations. Lengths are points, which are device-independent pixels here.
//
// The palettes, accents and lists are built once on first use (thread-safe) and never change;
// everything else is a compile-time constant. Any thread may read them.
#pragma once

#include "DesignKit/Tokens/TokenTypes.h"

#include <QList>

namespace Tokens {

const Palette& formaPalette(); // 34 tokens
const Palette& housePalette(); // 23: forma's less "onPlatform" and the ten "platform..." tokens
const QList<Palette>& allPalettes(); // forma, house

const Accent& blueAccent();
const Accent& cyanAccent();
const Accent& greenAccent();
const Accent& orangeAccent();
const Accent& pinkAccent();
const Accent& violetAccent();
// Blue, cyan, green, orange, pink, violet: the accent choice breaks ties by this order.
const QList<Accent>& allAccents();

// Content density: comfortable sizes for the body of a window.
namespace Content {
inline constexpr TextStyle body{17, 24, FontWeight::regular, 0, false};
inline constexpr TextStyle callout{15, 20, FontWeight::regular, 0, false};
inline constexpr TextStyle calloutStrong{15, 20, FontWeight::medium, 0, false};
inline constexpr TextStyle caption{11, 14, FontWeight::regular, 0.2, false};
inline constexpr TextStyle display{40, 46, FontWeight::semibold, -0.8, false};
inline constexpr TextStyle footnote{13, 18, FontWeight::regular, 0, false};
inline constexpr TextStyle headline{17, 22, FontWeight::semibold, 0, false};
inline constexpr TextStyle hero{56, 60, FontWeight::semibold, -1.4, true};
inline constexpr TextStyle moneyLg{34, 40, FontWeight::semibold, -0.4, true};
inline constexpr TextStyle moneyMd{22, 28, FontWeight::semibold, -0.2, true};
inline constexpr TextStyle moneySm{15, 20, FontWeight::semibold, 0, true};
inline constexpr TextStyle moneyXs{13, 18, FontWeight::regular, 0, true};
inline constexpr TextStyle prose{15, 23, FontWeight::regular, 0, false};
inline constexpr TextStyle title1{28, 34, FontWeight::semibold, -0.4, false};
inline constexpr TextStyle title2{22, 28, FontWeight::semibold, -0.2, false};
}

// Chrome density: the compact sizes of window furniture.
namespace Chrome {
inline constexpr TextStyle heading{15, 19, FontWeight::semibold, 0, false};
inline constexpr TextStyle hero{17, 22, FontWeight::semibold, -0.2, false};
inline constexpr TextStyle micro{10, 13, FontWeight::regular, 0, false};
inline constexpr TextStyle title{13, 17, FontWeight::medium, 0, false};
inline constexpr TextStyle ui{11.5, 15, FontWeight::regular, 0, false};
}

inline constexpr ThemedShadow e1Shadow{
    .light = {0, 1, 2, 28, 26, 23, 0.06},
    .dark = {0, 1, 2, 0, 0, 0, 0.4},
};
inline constexpr ThemedShadow e2Shadow{
    .light = {0, 4, 12, 28, 26, 23, 0.08},
    .dark = {0, 4, 12, 0, 0, 0, 0.5},
};

// Spacing.
inline constexpr double s0 = 0, s2 = 2, s4 = 4, s6 = 6, s8 = 8, s12 = 12, s16 = 16, s20 = 20, s24 = 24,
                        s32 = 32, s40 = 40, s48 = 48, s64 = 64;
// Corner radii.
inline constexpr double radiusNone = 0, radiusXs = 4, radiusSm = 8, radiusMd = 12, radiusLg = 16,
                        radiusXl = 20, radiusXxl = 28, radiusPill = 999;
// Border widths.
inline constexpr double borderHairline = 1, borderFocus = 2;
// Opacities.
inline constexpr double opacityDisabled = 0.4, opacityPressed = 0.85;
// Sizes.
inline constexpr double iconSm = 16, iconMd = 20, iconLg = 24, fieldHeight = 26, avatarSm = 28,
                        avatarMd = 32, iconXl = 32, rowHeight = 32, touchTarget = 44, avatarLg = 72;
// Durations, in seconds.
inline constexpr double durationFast = 0.12, durationBase = 0.2, durationSlow = 0.3;

}

// The playground's generated design values. Lengths are points (= device-independent pixels),
// durations seconds, opacities fractions. Members are named by their value so that a control's
// code shows the number it draws with.
#pragma once

namespace RQGenerated {

struct ShadowSpec
{
    double y = 0;          // downward offset
    double blur = 0;       // the drawn shadow's radius is half of it
    double lightAlpha = 0; // opacity of the black shadow in the light scheme
    double darkAlpha = 0;  // ... and in the dark one

    bool operator==(const ShadowSpec&) const = default;
};

namespace Space {
inline constexpr double s0 = 0;
inline constexpr double s4 = 4;
inline constexpr double s8 = 8;
inline constexpr double s12 = 12;
inline constexpr double s16 = 16;
inline constexpr double s20 = 20;
inline constexpr double s24 = 24;
inline constexpr double s32 = 32;
inline constexpr double s40 = 40;
inline constexpr double s48 = 48;
inline constexpr double s64 = 64;
}

namespace Radius {
inline constexpr double r0 = 0;
inline constexpr double r4 = 4;
inline constexpr double r8 = 8;
inline constexpr double r12 = 12;
inline constexpr double r16 = 16;
inline constexpr double r20 = 20;
inline constexpr double r28 = 28;
inline constexpr double r999 = 999;
}

namespace Border {
inline constexpr double w1 = 1;
inline constexpr double w2 = 2;
}

namespace Opacity {
inline constexpr double a40 = 0.4;
inline constexpr double a85 = 0.85;
}

namespace Sizing {
inline constexpr double d44 = 44;
inline constexpr double d16 = 16;
inline constexpr double d20 = 20;
inline constexpr double d24 = 24;
}

namespace Motion {
inline constexpr double t120 = 0.12;
inline constexpr double t200 = 0.2;
inline constexpr double t300 = 0.3;
inline constexpr double springResponse = 0.3;
inline constexpr double springDamping = 0.55;
}

namespace Shadow {
inline constexpr ShadowSpec y1{1, 2, 0.06, 0.4};
inline constexpr ShadowSpec y4{4, 12, 0.08, 0.5};
}

}

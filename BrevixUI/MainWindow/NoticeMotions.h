#pragma once
// How the notices over the stage come and go, in 0.12 s easing out: the undo notice grows from
// 0.96 of its size about its centre as it fades in, the trouble banner rises from the stage's
// bottom edge as it fades in; both leave the same way back. With reduced motion both only fade.
// A stage content swapped by a bar action (opening or closing a crop) fades out on the chrome's
// spring.

#include "BrevixUI/Look/ViewTransition.h"

namespace NoticeMotions {

inline constexpr int durationMs = 120;
inline constexpr double undoNoticeScaleFrom = 0.96;

ViewMotion undoNotice();
ViewMotion troubleBanner();
ViewMotion stageContent();

}

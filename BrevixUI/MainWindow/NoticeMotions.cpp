/*
 * Builds a new motion value on each call; the two notices share one 120 ms quadratic ease-out,
 * while the stage content takes its curve from SpringCurve.
 */
#include "BrevixUI/MainWindow/NoticeMotions.h"

#include "BrevixUI/Look/SpringCurve.h"

namespace {

MotionSpec noticeEaseOut()
{
    return MotionSpec{NoticeMotions::durationMs, QEasingCurve::OutQuad};
}

}

namespace NoticeMotions {

ViewMotion undoNotice()
{
    return ViewMotion{true, undoNoticeScaleFrom, false, noticeEaseOut()};
}

ViewMotion troubleBanner()
{
    return ViewMotion{true, 1, true, noticeEaseOut()};
}

ViewMotion stageContent()
{
    return ViewMotion{true, 1, false, SpringCurve::chrome()};
}

}

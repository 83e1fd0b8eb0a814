#include "BrevixUI/MainWindow/NoticeMotions.h"

#include "BrevixUI/Look/SpringCurve.h"

namespace {

MotionSpec easeOut()
{
    return MotionSpec{NoticeMotions::durationMs, QEasingCurve::OutQuad};
}

}

namespace NoticeMotions {

ViewMotion undoNotice()
{
    return ViewMotion{true, undoNoticeScaleFrom, false, easeOut()};
}

ViewMotion troubleBanner()
{
    return ViewMotion{true, 1, true, easeOut()};
}

ViewMotion stageContent()
{
    return ViewMotion{true, 1, false, SpringCurve::chrome()};
}

}

#pragma once
// The thin overlay scroll bar is shared by every scrolling view; it lives with the look.
#include "BrevixUI/Look/OverlayScrollBar.h"

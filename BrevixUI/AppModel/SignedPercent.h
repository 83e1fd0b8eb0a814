#pragma once
// A saving as the queue and the hero write it: "−" (U+2212) before the whole per cent saved,
// "+" before growth. One function, so a row and the hero above it never disagree on a sign.

#include <QString>

// 37 -> "−37%", 0 -> "−0%", −12 -> "+12%".
QString signedPercent(int percent);

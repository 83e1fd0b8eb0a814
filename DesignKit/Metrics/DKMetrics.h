// The two densities of the design system's controls and the text styles and sizes each takes.
// Content is the comfortable default for the body of a window; chrome the compact sizes of
// bars and panels. The density travels down the widget tree in the design environment.
#pragma once

#include "DesignKit/Tokens/Tokens.h"

enum class DKDensity { content, chrome };

struct DKMetrics
{
    DKDensity density = DKDensity::content;

    constexpr explicit DKMetrics(DKDensity d = DKDensity::content) : density(d) {}

    constexpr Tokens::TextStyle micro() const { return pick(Tokens::Content::caption, Tokens::Chrome::micro); }
    constexpr Tokens::TextStyle heading() const { return pick(Tokens::Content::headline, Tokens::Chrome::heading); }
    constexpr double containerPadding() const { return pick(20.0, 12.0); }
    constexpr Tokens::TextStyle control() const { return pick(Tokens::Content::callout, Tokens::Chrome::ui); }
    constexpr Tokens::TextStyle controlCompact() const { return pick(Tokens::Content::footnote, Tokens::Chrome::micro); }
    constexpr Tokens::TextStyle caption() const { return pick(Tokens::Content::footnote, Tokens::Chrome::micro); }
    constexpr Tokens::TextStyle money() const { return pick(Tokens::Content::moneySm, Tokens::Chrome::heading); }
    constexpr double controlHeight() const { return pick(44.0, 26.0); }
    constexpr Tokens::TextStyle title() const { return pick(Tokens::Content::title2, Tokens::Chrome::hero); }
    constexpr Tokens::TextStyle body() const { return pick(Tokens::Content::body, Tokens::Chrome::ui); }
    constexpr double controlHeightCompact() const { return pick(32.0, 26.0); }
    constexpr double stackGap() const { return pick(12.0, 6.0); }

private:
    template <typename T>
    constexpr T pick(T content, T chrome) const { return density == DKDensity::chrome ? chrome : content; }
};

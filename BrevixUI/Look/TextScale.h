// Text scale: the preference "textScalePercent" enlarges every text set through appFont() by the
// same percentage, clamped to 100...200. Unreadable values (NaN, texts, nothing) count as 100.
// The snapshot mode can force a percentage for the whole process (harnessOverride).
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QLatin1String>
#include <QObject>

#include <array>
#include <functional>
#include <optional>

class DefaultsStore;
class DKButton;
class QWidget;

namespace TextScale {

inline constexpr QLatin1String key{"textScalePercent"};
inline constexpr std::array<double, 5> steps{100, 125, 150, 175, 200};

// Process-wide, main thread only; none at start. Beats the stored preference while set.
std::optional<double> harnessOverride();
void setHarnessOverride(std::optional<double> percent);

// The percentage in use: the override when set, else `stored`; 100 or less (and NaN) give 100,
// more than 200 gives 200, anything between is used as it is.
double effectivePercent(double stored);
// The stored percentage as a number (100 when absent or unreadable), before clamping.
double storedPercent(const DefaultsStore& store);
// The percentage in use over `store`: its stored percentage made effective.
double percent(const DefaultsStore& store);
// The same as a factor: 1 at 100 %, 2 at 200 %.
double factor(const DefaultsStore& store);

// The UI font at `size` scaled by the effective percentage.
UIFont appFont(double size, Tokens::FontWeight weight, bool monospacedDigits, const DefaultsStore& store);

// A symbol's side at the text scale: `base` points scaled, rounded to whole points, so that a
// symbol standing with words grows with them and keeps a square of whole pixels.
double glyphSide(double base, const DefaultsStore& store);
// The same at a percentage in use that a view carries itself (as TextScale::percent gives it).
double glyphSideAt(double base, double percent);
// The square of a button that holds a `baseGlyph` symbol in `baseSide` at 100 %: it grows as its
// symbol does and keeps the room around it, so that a round symbol is never cut into a square.
double glyphButtonSide(double baseSide, double baseGlyph, const DefaultsStore& store);

// Tells when the override changes, so live fonts can follow it.
class Notifier : public QObject {
    Q_OBJECT
signals:
    void overrideChanged();
};
Notifier& notifier();

// Runs `onChange` whenever the percentage in use may have changed (the override or the stored
// preference), for as long as `context` lives.
void follow(QObject* context, DefaultsStore& store, std::function<void()> onChange);

// Keeps a design-kit button's title, and its fill with it, at the text scale, live.
void scaleButton(DKButton& button, DefaultsStore& store);

}

// Keeps one widget's font at a scaled size, following the preference and the override live.
// The font is set on the widget itself, so it replaces whatever font it would inherit.
class AppFont : public QObject {
    Q_OBJECT

public:
    // Applies at once; a child of the widget, so it lives as long as it does.
    static AppFont* apply(QWidget* widget, double size, DefaultsStore& store,
                          Tokens::FontWeight weight = Tokens::FontWeight::regular, bool monospacedDigits = false);

    UIFont font() const;

private:
    AppFont(QWidget* widget, double size, DefaultsStore& store, Tokens::FontWeight weight, bool monospacedDigits);
    void refresh();

    QWidget* m_widget;
    DefaultsStore& m_store;
    double m_size;
    Tokens::FontWeight m_weight;
    bool m_monospacedDigits;
};

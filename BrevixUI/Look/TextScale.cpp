/*
 * Turns the stored percentage, or the override that beats it, into font and symbol sizes, and
 * keeps widgets current when either changes. Sizes pass through percent(), which reads the store
 * afresh and clamps the result. Changes arrive by two routes, the notifier's signal for the
 * override and the store's observers for the preference, and anything live has to listen to both.
 */
#include "BrevixUI/Look/TextScale.h"

#include "DesignKit/Controls/Button.h"
#include "DesignKit/MainThread.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QWidget>

#include <cmath>

namespace {

std::optional<double>& overrideSlot()
{
    static std::optional<double> percent;
    return percent;
}

}

namespace TextScale {

std::optional<double> harnessOverride()
{
    DesignKit::requireMainThread("TextScale::harnessOverride");
    return overrideSlot();
}

void setHarnessOverride(std::optional<double> percent)
{
    DesignKit::requireMainThread("TextScale::setHarnessOverride");
    if (overrideSlot() == percent)
        return;
    // Stored before the signal goes out, because listeners read the percentage again while it is
    // being delivered.
    overrideSlot() = percent;
    emit notifier().overrideChanged();
}

double effectivePercent(double stored)
{
    // The override is clamped like a stored value: 250 gives 200.
    const double percent = overrideSlot().value_or(stored);
    // NaN fails every comparison and would pass a plain clamp into every font size.
    if (std::isnan(percent) || percent <= 100)
        return 100;
    return percent > 200 ? 200 : percent;
}

double storedPercent(const DefaultsStore& store)
{
    const QVariant value = store.value(key);
    return value.isValid() ? store.doubleValue(key) : 100.0;
}

double percent(const DefaultsStore& store)
{
    return effectivePercent(storedPercent(store));
}

double factor(const DefaultsStore& store)
{
    return percent(store) / 100.0;
}

UIFont appFont(double size, Tokens::FontWeight weight, bool monospacedDigits, const DefaultsStore& store)
{
    return UIFont(size * percent(store) / 100.0, weight, monospacedDigits);
}

double glyphSide(double base, const DefaultsStore& store)
{
    return glyphSideAt(base, percent(store));
}

double glyphSideAt(double base, double percent)
{
    // Halves round away from zero: 15 at 150 % is 22.5 and gives 23.
    return std::round(base * percent / 100.0);
}

double glyphButtonSide(double baseSide, double baseGlyph, const DefaultsStore& store)
{
    // A 16 point symbol in a 28 point button at 150 % becomes 24, and the button 36: the 12 points
    // around it stay.
    return baseSide + glyphSide(baseGlyph, store) - baseGlyph;
}

Notifier& notifier()
{
    static Notifier* instance = new Notifier; // lives as long as the process
    return *instance;
}

void follow(QObject* context, DefaultsStore& store, std::function<void()> onChange)
{
    // Connects with a copy first; the next line moves `onChange` away, so the reverse order would
    // connect an empty function.
    QObject::connect(&notifier(), &Notifier::overrideChanged, context, onChange);
    store.observe(QString(key), context, std::move(onChange));
}

void scaleButton(DKButton& button, DefaultsStore& store)
{
    // Holds both by reference. The button is also the context that ends the override connection,
    // but the store has to outlive the button.
    const auto apply = [&button, &store] { button.style().setTextScale(factor(store)); };
    apply();
    follow(&button, store, apply);
}

}

AppFont* AppFont::apply(QWidget* widget, double size, DefaultsStore& store, Tokens::FontWeight weight,
                        bool monospacedDigits)
{
    return new AppFont(widget, size, store, weight, monospacedDigits);
}

AppFont::AppFont(QWidget* widget, double size, DefaultsStore& store, Tokens::FontWeight weight,
                 bool monospacedDigits)
    : QObject(widget), m_widget(widget), m_store(store), m_size(size), m_weight(weight),
      m_monospacedDigits(monospacedDigits)
{
    m_store.observe(TextScale::key, this, [this] { refresh(); });
    connect(&TextScale::notifier(), &TextScale::Notifier::overrideChanged, this, &AppFont::refresh);
    refresh();
}

UIFont AppFont::font() const
{
    // Computed from the unscaled size, so repeated changes don't compound: 13 goes to 26 at 200 %
    // and back to 13 at 100 %.
    return TextScale::appFont(m_size, m_weight, m_monospacedDigits, m_store);
}

void AppFont::refresh()
{
    m_widget->setFont(font().widgetFont());
}

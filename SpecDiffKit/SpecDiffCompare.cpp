/*
 * Compares one scene's facts from the contract with those of the app and lists the differences:
 * the window first, then the contract's tags in map order, then tags only the app has. compare()
 * walks the maps, while SceneComparison checks each difference against the exceptions and gathers
 * the findings.
 */
#include "SpecDiffKit/SpecDiffCompare.h"

#include "SpecDiffKit/SpecMeasure.h"

#include <cmath>

namespace {

using SpecDiff::Finding;
using Kind = SpecDiff::Finding::Kind;
using SpecMeasure::whole;

// More than the tolerance apart; a measure that is not a number never matches.
bool differs(double a, double b)
{
    // The first test lets equal infinities match, whose difference is NaN. The negated <= makes
    // NaN count as a difference, where a plain > would let it pass.
    return a != b && !(std::abs(a - b) <= SpecDiff::tolerance);
}

QString size(double width, double height)
{
    return whole(width) + QStringLiteral("\u00D7") + whole(height);
}

QString point(double x, double y)
{
    return QLatin1Char('(') + whole(x) + QLatin1String(", ") + whole(y) + QLatin1Char(')');
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString presence(bool shown)
{
    return shown ? QStringLiteral("shown") : QStringLiteral("hidden");
}

const QString none = QStringLiteral("\u2014");

// Keeps references to the scene name and the exceptions, so both must outlive it.
class SceneComparison {
public:
    SceneComparison(const QString& scene, const SpecDiff::Exceptions& exceptions)
        : m_scene(scene), m_exceptions(exceptions)
    {
    }

    bool covered(const QString& tag, Kind kind) const { return m_exceptions.covers(m_scene, tag, kind); }

    void add(const QString& tag, Kind kind, QString contract, QString app)
    {
        if (!covered(tag, kind))
            m_findings.append(Finding{m_scene, tag, kind, std::move(contract), std::move(app)});
    }
    // Added whatever the exceptions say: the caller has weighed them.
    void addWeighed(const QString& tag, Kind kind, QString contract, QString app)
    {
        m_findings.append(Finding{m_scene, tag, kind, std::move(contract), std::move(app)});
    }

    // The facts' map keys are the tags compared, whatever a fact's own field says.
    void compareBoth(const QString& tag, const SpecFact& contract, const SpecFact& app, bool positions)
    {
        // An uncovered presence difference ends the tag's comparison, giving one finding instead
        // of several. A covered one falls through, so a tag the contract shows and the app hides
        // still has its text and size compared.
        if (contract.shown != app.shown && !covered(tag, Kind::presence)) {
            addWeighed(tag, Kind::presence, presence(contract.shown), presence(app.shown));
            return;
        }
        // What the contract hides has no text, size or position to hold the app to.
        if (!contract.shown)
            return;
        // An empty contract text demands nothing, so the app may show any text there.
        if (!contract.text.isEmpty() && contract.text != app.text)
            add(tag, Kind::text, quoted(contract.text), quoted(app.text));
        if (differs(contract.width, app.width) || differs(contract.height, app.height))
            add(tag, Kind::size, size(contract.width, contract.height), size(app.width, app.height));
        if (positions)
            comparePosition(tag, contract, app);
    }

    void comparePosition(const QString& tag, const SpecFact& contract, const SpecFact& app)
    {
        if (covered(tag, Kind::position))
            return;
        const bool dx = differs(contract.x, app.x);
        const bool dy = differs(contract.y, app.y);
        if (!dx && !dy)
            return;
        // Each axis that differs needs its own exception. If x and y both differ and only
        // positionX is covered, the finding is still made, and it prints both coordinates.
        const bool excused = (!dx || covered(tag, Kind::positionX)) && (!dy || covered(tag, Kind::positionY));
        if (!excused)
            addWeighed(tag, Kind::position, point(contract.x, contract.y), point(app.x, app.y));
    }

    // Moves the list out, so this is the last call on the object.
    QList<Finding> take() { return std::move(m_findings); }

private:
    const QString& m_scene;
    const SpecDiff::Exceptions& m_exceptions;
    QList<Finding> m_findings;
};

}

namespace SpecDiff {

QList<Finding> compare(const QString& scene, const SpecFacts& contract, const SpecFacts& app,
                       const Exceptions& exceptions, bool positions, std::optional<WindowFact> contractWindow,
                       std::optional<WindowFact> appWindow)
{
    SceneComparison comparison(scene, exceptions);
    // A window missing on either side means there is nothing to compare, not a difference.
    if (contractWindow && appWindow
        && (differs(contractWindow->width, appWindow->width) || differs(contractWindow->height, appWindow->height)))
        comparison.add(windowTag, Kind::windowSize, size(contractWindow->width, contractWindow->height),
                       size(appWindow->width, appWindow->height));

    for (const auto& [tag, fact] : contract) {
        const auto found = app.find(tag);
        if (found != app.end())
            comparison.compareBoth(tag, fact, found->second, positions);
        else if (fact.shown)
            comparison.add(tag, Kind::missingInApp,
                           SpecMeasure::shortest(fact.width) + QStringLiteral("\u00D7")
                               + SpecMeasure::shortest(fact.height) + QLatin1Char(' ') + quoted(fact.text),
                           none);
    }
    // Only the key counts here: a tag unknown to the contract is reported even when the app's fact
    // is hidden.
    for (const auto& [tag, fact] : app)
        if (!contract.contains(tag))
            comparison.add(tag, Kind::extraInApp, none, QStringLiteral("present"));
    return comparison.take();
}

}

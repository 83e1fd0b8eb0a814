/*
 * Builds a view in a window that never appears on screen, lets it lay out, and collects the facts
 * its probes report. walk() raises the walking flag before it calls the builder, because probes
 * mark their widgets only while the flag is up, then turns the event loop until facts arrive or
 * the deadline passes. facts() wraps it and prints the warning about a host that is too low to
 * stderr. The flags are plain globals, so all of this belongs on the main thread.
 */
#include "SpecDiffKit/SpecWalk.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/ThemePalette.h"
#include "DesignKit/MainThread.h"
#include "SpecDiffKit/SpecMeasure.h"
#include "SpecDiffKit/SpecProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Two flags, because setWalking() can raise the first without a walk; only the second makes walk()
// refuse to nest.
bool walking = false;
bool inWalk = false;

constexpr int deadlineMs = 1000;
constexpr int turnMs = 10;
// Far beyond any screen, well inside what a widget may be.
constexpr double largestSide = 16384;

// The root of the hidden window: the measured view fills it, squeezed when it asks for more.
// No layout, so the view's minimum size cannot grow the window past the size asked for.
class CaptureHost : public QWidget {
public:
    explicit CaptureHost(SpecWalk::HostChrome chrome)
        : QWidget(nullptr, chrome == SpecWalk::HostChrome::borderless ? Qt::Window | Qt::FramelessWindowHint
                                                                       : Qt::Window)
    {
        // Lets show() run the usual polishing, visibility and resize events without putting a
        // window on the screen.
        setAttribute(Qt::WA_DontShowOnScreen);
    }

    void setContent(QWidget* content)
    {
        m_content = content;
        // setParent() hides the widget, so the show() below is needed even for a view that was
        // visible before; the probe walk passes over hidden widgets.
        content->setParent(this);
        content->setGeometry(rect());
        content->show();
    }
    QWidget* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (m_content)
            m_content->setGeometry(rect());
    }

private:
    // Becomes null if the view is destroyed early, which is why the users of the content test it
    // first.
    QPointer<QWidget> m_content;
};

// Rounds up so that a fractional size is not cut: 120.2 gives 121, 0 gives 1 and 20000 gives
// 16384. Values that are not finite are caught first because NaN would pass through the clamp into
// an undefined cast.
int side(double points)
{
    if (!std::isfinite(points))
        return 1;
    return int(std::clamp(std::ceil(points), 1.0, largestSide));
}

void setScheme(QWidget& host, bool dark)
{
    const ColorScheme scheme = dark ? ColorScheme::dark : ColorScheme::light;
    DesignEnvironment::setColorScheme(&host, scheme);
    host.setPalette(ThemePalette::make(DesignEnvironment::values(&host).designKitTheme, scheme));
}

void layOut(QWidget& host)
{
    host.ensurePolished();
    QList<QWidget*> widgets = host.findChildren<QWidget*>();
    // findChildren() lists parents before their descendants, so going backwards settles inner
    // layouts first and outer ones then work with current size hints.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (QLayout* layout = (*it)->layout())
            layout->activate();
    QCoreApplication::sendPostedEvents();
}

// Runs a real event loop for about 10 ms, so that timers and queued work of the view get a chance
// to run between two collections.
void turn()
{
    QEventLoop loop;
    QTimer::singleShot(turnMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// The flag and the nesting guard, put back however the walk ends.
struct WalkScope
{
    WalkScope()
    {
        inWalk = true;
        walking = true;
    }
    // Both flags end up false, even when setWalking(true) had been called before the walk.
    ~WalkScope()
    {
        walking = false;
        inWalk = false;
    }
};

}

namespace SpecWalk {

bool isWalking()
{
    return walking;
}

void setWalking(bool on)
{
    walking = on;
}

Walked walk(const Builder& build, bool dark, HostChrome chrome, double width, double height)
{
    DesignKit::requireMainThread("SpecWalk::walk");
    if (inWalk)
        return {};
    // Declared before the host so that it is destroyed after it: the view is built, measured and
    // torn down with the flag still up.
    const WalkScope scope;
    Walked walked;
    CaptureHost host(chrome);
    // The host becomes the Qt parent and deletes the view with itself, hence release(). Without a
    // builder or a view the host stays empty, and the loop below runs to its deadline and returns
    // no facts.
    if (std::unique_ptr<QWidget> content = build ? build() : nullptr)
        host.setContent(content.release());
    setScheme(host, dark);
    host.resize(side(width), side(height));
    host.show();
    layOut(host);

    QElapsedTimer clock;
    clock.start();
    // Stops at the first collection that finds anything, so a probe that appears in a later turn
    // is not waited for. The deadline is tested between turns and can be overrun by one.
    while (walked.facts.empty() && clock.elapsed() < deadlineMs) {
        turn();
        walked.facts = SpecProbe::collect(&host);
    }

    if (chrome == HostChrome::hiddenTitleBar && host.content()) {
        // A widget with no layout and no hint of its own reports -1, which the test below leaves
        // out.
        const int needed = host.content()->sizeHint().height();
        if (needed > 0)
            walked.warning = fitWarning(needed, height, 0);
    }
    host.hide();
    return walked;
}

SpecFacts facts(const Builder& build, bool dark, HostChrome chrome, double width, double height)
{
    Walked walked = walk(build, dark, chrome, width, height);
    if (walked.warning) {
        std::fputs(walked.warning->toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    // A member of a local is not moved on return by itself; without std::move the map would be
    // copied.
    return std::move(walked.facts);
}

std::optional<QString> fitWarning(double needed, double host, double inset)
{
    // Allows half a point of rounding, and the negated form also gives no warning for NaN. A need
    // of 600.5 in a host of 600 passes; 640 in 600 warns of shifts of up to 40pt.
    if (!(needed > host + 0.5))
        return std::nullopt;
    using SpecMeasure::whole;
    return QStringLiteral("SpecWalk: this view needs ") + whole(needed) + QStringLiteral("pt in a ") + whole(host)
        + QStringLiteral("pt hiddenTitleBar host (a ") + whole(inset)
        + QStringLiteral("pt titlebar inset eats into it). Qt Widgets squeezes what does not fit instead of "
                         "centring it, so facts can come back smaller or moved by up to ")
        + whole(needed - host)
        + QStringLiteral("pt \u2014 which looks like the app changed rather than the host mismeasuring it. Host at "
                         "the size the app uses in production, let it fill, or stay on borderless.");
}

}

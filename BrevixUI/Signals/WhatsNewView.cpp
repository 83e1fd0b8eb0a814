/*
 * Shows the release notes as one tall content widget inside a scroll area. The content keeps a
 * plan and paints straight from it, so painting measures no text. A change of the text scale
 * rebuilds the plan, resizes the content and asks for a repaint. Colours are looked up by token at
 * paint time, so a new theme needs a repaint but no new plan.
 */
#include "BrevixUI/Signals/WhatsNewView.h"

#include "DesignKit/Controls/FocusRingOverlay.h"
#include "BrevixUI/Look/OverlayScrollBar.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Signals/WhatsNewPlan.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>
#include <QPaintEvent>

namespace {

class WhatsNewContent : public QWidget {
public:
    WhatsNewContent(DefaultsStore& defaults, QList<WhatsNew::Release> releases, QWidget* parent)
        : QWidget(parent)
        , m_defaults(defaults)
        , m_releases(std::move(releases))
    {
        // Gives the widget its size before it is handed to the scroll area, and fills the plan
        // before the first paint.
        relayout();
        connect(&TextScale::notifier(), &TextScale::Notifier::overrideChanged, this, [this] { relayout(); });
        m_defaults.observe(TextScale::key, this, [this] { relayout(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemedColor colours = DesignEnvironment::values(this).colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), colours("canvas"));
        for (const QRectF& divider : m_plan.dividers)
            painter.fillRect(divider, colours("border"));
        // With a pen the ellipse would get an outline as well and grow beyond its rect.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours("text3"));
        for (const QRectF& dot : m_plan.dots)
            painter.drawEllipse(dot);
        for (const WhatsNewPlan::Line& line : m_plan.lines) {
            painter.setPen(colours(line.colourToken));
            line.font.draw(painter, line.baseline, line.text);
        }
    }

private:
    void relayout()
    {
        m_plan = WhatsNewPlan::make(m_releases, TextScale::percent(m_defaults));
        // Rounded up so that a fractional height loses nothing at the bottom: a plan 700.2 tall
        // gets 701.
        setFixedSize(int(WhatsNewPlan::width), int(std::ceil(m_plan.height)));
        // The new plan may have the same size as the old one, and then the resize alone would not
        // cause a repaint.
        update();
    }

    DefaultsStore& m_defaults;
    QList<WhatsNew::Release> m_releases;
    WhatsNewPlan m_plan;
};

}

WhatsNewView::WhatsNewView(DefaultsStore& defaults, QList<WhatsNew::Release> all, QList<WhatsNew::Release> shown,
                           QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the content. The choice between the two lists is made
    // once, here; later relayouts reuse the list that was moved in.
    setWidget(new WhatsNewContent(defaults, shown.isEmpty() ? std::move(all) : std::move(shown), this));
    setFixedWidth(int(WhatsNewPlan::width));
    OverlayScrollBar::overScrollArea(this, QStringLiteral("canvas"));
    // A Tab stop (its keys scroll the notes), ringed when Tab brings them.
    FocusRingOverlay::attach(this);
    setMinimumHeight(int(WhatsNewPlan::minimumHeight));
}

void WhatsNewView::paintEvent(QPaintEvent*)
{
    // The paint events of a scroll area are for its viewport, so the painter has to open on the
    // viewport and not on this widget.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), DesignEnvironment::values(this).colors()("canvas"));
}

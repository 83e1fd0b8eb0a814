/*
 * Paints two kinds of quiet text, a wrapping note and a single-line fact. Neither keeps a measured
 * layout: font and line breaks are worked out from the store at each measurement and each paint,
 * so a new text scale needs only the refresh in followTextScale.
 */
#include "BrevixUI/SettingsParts/PrefsText.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsParts/PrefsPlan.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QPainter>

#include <cmath>

namespace {

// Needs both calls: updateGeometry has the parent ask for the new size, update repaints even where
// the size stays the same.
void followTextScale(QWidget* widget, DefaultsStore& store)
{
    TextScale::follow(widget, store, [widget] {
        widget->updateGeometry();
        widget->update();
    });
}

QColor quietInk(const QWidget* widget)
{
    return DesignEnvironment::values(widget).colors()(QStringLiteral("text3"));
}

}

PrefsNote::PrefsNote(const QString& text, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_text(text), m_store(store)
{
    DesignKit::requireMainThread("PrefsNote");
    // Expanding makes a PrefsStack hand over its full width and then ask heightForWidth, which is
    // what lets the text wrap there.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
    followTextScale(this, store);
}

TextBlock PrefsNote::plan(double width) const
{
    return planPrefsNote(m_store, m_text, width);
}

int PrefsNote::heightForWidth(int width) const
{
    return int(std::ceil(plan(width).height));
}

QSize PrefsNote::sizeHint() const
{
    // A row's width: what a note under rows is usually given.
    const int width = int(PrefsMetrics::rowWidth);
    return {width, heightForWidth(width)};
}

QSize PrefsNote::minimumSizeHint() const
{
    return {0, 0};
}

void PrefsNote::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    plan(width()).paint(painter, QPointF(0, 0), quietInk(this));
}

PrefsFact::PrefsFact(const QString& text, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_text(text), m_store(store)
{
    DesignKit::requireMainThread("PrefsFact");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
    followTextScale(this, store);
}

QSize PrefsFact::sizeHint() const
{
    const UIFont font = prefsFactFont(m_store);
    return {int(std::ceil(font.advance(m_text))), int(std::ceil(font.height()))};
}

void PrefsFact::paintEvent(QPaintEvent*)
{
    const UIFont font = prefsFactFont(m_store);
    QPainter painter(this);
    painter.setPen(quietInk(this));
    // Given less than its words need (a column at a large text size), it ends in "…".
    font.draw(painter, QPointF(0, (height() - font.height()) / 2 + font.ascent()),
              font.elided(m_text, Qt::ElideRight, width()));
}

#include "BrevixUI/SettingsRail/ScaledTextWidget.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Look/UIFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

ScaledTextWidget::ScaledTextWidget(const QString& text, Speech speech, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_text(text), m_speech(speech), m_store(store)
{
    if (m_speech == Speech::asText)
        setAccessibleName(text);
    TextScale::follow(this, m_store, [this] {
        updateGeometry();
        update();
    });
}

void ScaledTextWidget::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (m_speech == Speech::asText)
        setAccessibleName(text);
    updateGeometry();
    update();
}

double ScaledTextWidget::baseline(const UIFont& font, double height)
{
    const double centred = (height - font.height()) / 2 + font.ascent();
    if (centred <= height - font.descent())
        return centred;
    const double capitals = QFontMetricsF(font.loadedFont()).capHeight() / font.magnification();
    return std::max(height - font.descent(), std::min(capitals, centred));
}

void ScaledTextWidget::paintLine(QPainter& painter, const UIFont& font, const QRectF& box, const QString& shown,
                                 const QColor& ink)
{
    if (shown.isEmpty())
        return;
    painter.setPen(ink);
    font.draw(painter, QPointF(box.left(), box.top() + baseline(font, box.height())), shown);
}

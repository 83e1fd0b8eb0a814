/*
 * Paints one line of text and sizes itself to it. No font is cached: the size hint and the
 * painting build the same one from the current text scale, so a change of scale needs only a new
 * layout and a repaint.
 */
#include "BrevixUI/CropBar/PanelText.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

#include <cmath>

namespace {

// The 11 pt style's line: 14 pt at 11 pt, growing with the text.
constexpr double lineRatio = 14.0 / 11.0;

}

PanelText::PanelText(QString text, double size, QString colourToken, bool tabular, Qt::Alignment alignment,
                     DefaultsStore& store, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_size(size)
    , m_token(std::move(colourToken))
    , m_tabular(tabular)
    , m_alignment(alignment)
    , m_store(store)
{
    // Clicks pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    TextScale::follow(this, store, [this] {
        updateGeometry();
        update();
    });
}

void PanelText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QSize PanelText::sizeHint() const
{
    const UIFont font = TextScale::appFont(m_size, Tokens::FontWeight::regular, m_tabular, m_store);
    // Rounded up so that no fraction of a pixel is cut: text at 13.2 px gives 13.2 * 14 / 11 =
    // 16.8, so 17 high.
    return {int(std::ceil(font.inkWidth(m_text))), int(std::ceil(font.pixelSize() * lineRatio))};
}

void PanelText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const UIFont font = TextScale::appFont(m_size, Tokens::FontWeight::regular, m_tabular, m_store);
    // At the trailing edge the last glyph's ink, which can reach past its advance, ends there.
    const double x = (m_alignment & Qt::AlignRight) ? width() - font.inkWidth(m_text) : 0;
    // Centres ascent plus descent in the box: height 14, ascent 10 and descent 3 give 7 + 3.5 =
    // 10.5, so the text spans 0.5 to 13.5.
    const double baseline = height() / 2.0 + (font.ascent() - font.descent()) / 2;
    painter.setPen(DesignEnvironment::values(this).colors()(m_token));
    font.draw(painter, QPointF(x, baseline), m_text);
}

#include "BrevixUI/Hero/HeroBlockView.h"

#include <QPaintEvent>

HeroBlockView::HeroBlockView(QWidget* parent)
    : QWidget(parent)
{
    // Clicks reach the pictures under the block.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HeroBlockView::setMode(const HeroBlock::Mode& mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    updateGeometry();
    update();
}

void HeroBlockView::setShowsDiagnosis(bool shows)
{
    if (shows == m_showsDiagnosis)
        return;
    m_showsDiagnosis = shows;
    update();
}

void HeroBlockView::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    updateGeometry();
    update();
}

QString HeroBlockView::summaryText() const
{
    return {};
}

int HeroBlockView::heightForWidth(int) const
{
    return sizeHint().height();
}

QSize HeroBlockView::sizeHint() const
{
    return {480, m_compact ? 96 : 180};
}

void HeroBlockView::paintEvent(QPaintEvent*)
{
}

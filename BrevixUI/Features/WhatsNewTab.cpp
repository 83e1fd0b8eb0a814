/*
 * Shows the What's New tab from a single WhatsNewTabPlan, which relayout() rebuilds whenever the
 * width or the text size changes. Painting, the size hint, the minimum height and the button's
 * place all read that stored plan, so they agree with each other between two layouts. The button
 * belongs to the widget but is made on demand, while the plan is being computed, because the plan
 * needs its real size.
 */
#include "BrevixUI/Features/WhatsNewTab.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"

#include "DesignKit/Controls/Button.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>

WhatsNewTab::WhatsNewTab(DefaultsStore& store, QString version, QList<Feature> catalogue, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_version(std::move(version))
    , m_catalogue(std::move(catalogue))
{
    setObjectName(QStringLiteral("whatsNew.tab"));
    // Gives relayout() below a real width to wrap the text to; the height of 0 is a placeholder
    // until the plan has one.
    resize(defaultWidth, 0);
    connect(&TextScale::notifier(), &TextScale::Notifier::overrideChanged, this, [this] { relayout(); });
    m_store.observe(TextScale::key, this, [this] { relayout(); });
    relayout();
}

QSize WhatsNewTab::sizeHint() const
{
    return QSize(defaultWidth, int(std::ceil(m_plan.height)));
}

void WhatsNewTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The plan depends on the width alone, so a change of height, such as the one its own minimum
    // height causes, must not start another layout.
    if (width() != m_laidOutWidth)
        relayout();
}

void WhatsNewTab::relayout()
{
    m_laidOutWidth = width();
    const double scale = TextScale::factor(m_store);
    // The plan calls this only on a first release, so on a later one no button is ever made.
    // Repeated layouts reuse the same button, and its text scale is set before it is measured.
    const auto buttonSize = [this, scale](const QString& title) {
        if (!m_button) {
            m_button = new DKButton(title, DKButton::Kind::primary, DKButton::Size::regular,
                                    [this] { emit seeAllFeatures(); }, this);
            m_button->setObjectName(QStringLiteral("whatsNew.seeAll"));
            Tip::attach(m_button, TipContent::exempt(QStringLiteral("the button says where it goes")), m_store);
        }
        // Its title at the text size, as the words around it.
        m_button->style().setTextScale(scale);
        return QSizeF(m_button->sizeHint());
    };
    m_plan = WhatsNewTabPlan::make(m_version, m_catalogue, width(), scale, buttonSize);
    if (m_button) {
        m_button->setVisible(m_plan.button.has_value());
        if (m_plan.button)
            m_button->setGeometry(m_plan.button->toAlignedRect());
    }
    // Rounded up, so a plan 400.2 high gets 401 and its last row is not cut.
    setMinimumHeight(int(std::ceil(m_plan.height)));
    updateGeometry();
    update();
}

void WhatsNewTab::paintEvent(QPaintEvent*)
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colours.accent());
    m_plan.versionLine.font.draw(painter, m_plan.versionLine.baseline, m_plan.versionLine.text);
    FeaturePieces::paint(painter, colours, m_plan.headline);
    m_plan.explanation.paint(painter, m_plan.explanationAt, colours(QStringLiteral("text2")));
    for (const WhatsNewTabPlan::Card& card : std::as_const(m_plan.cards)) {
        ControlPaint::fillRounded(painter, card.rect, WhatsNewTabPlan::cardRadius, colours(QStringLiteral("well")));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.brand());
        painter.drawEllipse(card.dot);
        card.name.paint(painter, card.nameAt, colours(QStringLiteral("text1")));
        card.how.paint(painter, card.howAt, colours(QStringLiteral("text2")));
        if (card.chip)
            FeaturePieces::paint(painter, colours, *card.chip);
        FeaturePieces::paint(painter, colours, card.caps);
    }
}

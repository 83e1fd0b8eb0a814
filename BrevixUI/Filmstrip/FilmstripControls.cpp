#include "BrevixUI/Filmstrip/FilmstripView.h"

#include "BrevixUI/ContactSheet/OverlayScrollBar.h"
#include "BrevixUI/Deck/DeckControls.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/PaintBands.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Filmstrip;

namespace {

// The controls' backdrop: the "panel" material, or the opaque colour with reduced transparency,
// faded in over its first 40 points. The material is a nearly opaque fill of the colour: with no
// blur of what passes under it, a thinner one let bright pictures wash out the count.
class ControlsBackdrop : public QWidget {
public:
    explicit ControlsBackdrop(QWidget* parent) : QWidget(parent) {}

    // Its row asked for another size (a count with more digits, a larger text size): the strip
    // places it again, so the count never runs under the buttons.
    std::function<void()> onLayoutRequest;

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::LayoutRequest && onLayoutRequest)
            onLayoutRequest();
        return handled;
    }

    void paintEvent(QPaintEvent*) override
    {
        const EnvironmentValues env = DesignEnvironment::values(this);
        QColor fill = env.colors()(QStringLiteral("panel"));
        if (!env.reduceTransparency)
            fill.setAlphaF(float(backdropOpacity));
        QColor clear = fill;
        clear.setAlphaF(0);
        QPainter p(this);
        QLinearGradient fade(0, 0, backdropFade, 0);
        fade.setColorAt(0, clear);
        fade.setColorAt(1, fill);
        // In bands: filled whole, the strip's height is enough for the toolkit to hand the fill to
        // its pool and make the window wait for it.
        const QRectF faded(0, 0, std::min<double>(backdropFade, width()), height());
        PaintBands::draw(p, faded, PaintBands::imageRows, [&] { p.fillRect(faded, fade); });
        if (width() > backdropFade) {
            const QRectF plain(backdropFade, 0, width() - backdropFade, height());
            PaintBands::draw(p, plain, PaintBands::imageRows, [&] { p.fillRect(plain, fill); });
        }
    }
};

}

void FilmstripView::build()
{
    auto* backdrop = new ControlsBackdrop(this);
    backdrop->onLayoutRequest = [this] {
        placeControls();
        syncScrollBar();
    };
    m_controls = backdrop;
    m_controls->setObjectName(QStringLiteral("filmstrip.controls"));
    auto* row = new QHBoxLayout(m_controls);
    row->setContentsMargins(int(controlsLeading), 0, int(controlsTrailing), 0);
    row->setSpacing(int(controlsGap));

    m_count = new QLabel(m_controls);
    m_count->setObjectName(QStringLiteral("filmstrip.count"));
    AppFont::apply(m_count, 13, m_store, Tokens::FontWeight::regular, true);
    row->addWidget(m_count);

    auto* steps = new QWidget(m_controls);
    auto* stepRow = new QHBoxLayout(steps);
    stepRow->setContentsMargins(0, 0, 0, 0);
    stepRow->setSpacing(int(stepGap));
    const auto stepButton = [this, steps](const QString& symbol, const QString& label, int by) {
        auto* button = new DeckButton(QSizeF(stepSide, stepSide), [this, symbol](QPainter& p, const DeckButton& b) {
            const ThemedColor colours = DesignEnvironment::values(&b).colors();
            p.setOpacity(b.isEnabled() ? 1.0 : disabledOpacity);
            const bool lit = b.isHovering() && b.isEnabled();
            if (lit)
                ControlPaint::fillRounded(p, QRectF(b.rect()), stepRadius, colours(QStringLiteral("controlRest")));
            DeckPaint::symbol(p, symbol, QRectF(b.rect()).center(), TextScale::glyphSide(stepGlyph, m_store),
                              Tokens::FontWeight::semibold, colours(lit ? QStringLiteral("text1") : QStringLiteral("text2")));
        }, steps);
        button->setAccessibleName(label);
        Tip::attach(button, TipContent::exempt(universalGlyph), m_store);
        button->setObjectName(by < 0 ? QStringLiteral("filmstrip.previous") : QStringLiteral("filmstrip.next"));
        connect(button, &QAbstractButton::clicked, this, [this, by] {
            if (m_actions.onStep)
                m_actions.onStep(by);
        });
        return button;
    };
    m_previous = stepButton(QStringLiteral("chevron.left"), QStringLiteral("Previous image"), -1);
    m_next = stepButton(QStringLiteral("chevron.right"), QStringLiteral("Next image"), +1);
    stepRow->addWidget(m_previous);
    stepRow->addWidget(m_next);
    row->addWidget(steps);

    m_showAll = new DeckButton(QSizeF(), [this](QPainter& p, const DeckButton& b) {
        const ThemedColor colours = DesignEnvironment::values(&b).colors();
        const UIFont font = showAllFont();
        ControlPaint::textLine(p, font, QRectF(b.rect()), b.text(), colours.accent(), true);
        if (b.isHovering()) {
            // The link style's underline while the pointer is over it.
            const double w = font.advance(b.text());
            const double y = QRectF(b.rect()).center().y() + font.height() / 2 - 1;
            p.fillRect(QRectF(QRectF(b.rect()).center().x() - w / 2, y, w, 1), colours.accent());
        }
    }, m_controls);
    m_showAll->setText(QStringLiteral("Show all"));
    m_showAll->setObjectName(QStringLiteral("filmstrip.showAll"));
    m_showAll->setAccessibleName(m_showAll->text());
    PointerCursor::attach(m_showAll, QCursor(Qt::PointingHandCursor));
    Tip::attach(m_showAll, TipContent::exempt(QStringLiteral("the count it expands is drawn beside it")), m_store);
    connect(m_showAll, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onShowAll)
            m_actions.onShowAll();
    });
    row->addWidget(m_showAll);
    // The link's text follows the text size like the count beside it.
    TextScale::follow(m_showAll, m_store, [this] { sizeShowAll(); });
    sizeShowAll();
}

UIFont FilmstripView::showAllFont() const
{
    return TextScale::appFont(13, Tokens::FontWeight::medium, false, m_store);
}

void FilmstripView::sizeShowAll()
{
    const UIFont label = showAllFont();
    m_showAll->setIdealSize(QSizeF(std::ceil(label.advance(m_showAll->text())), std::ceil(label.height())));
    // The step buttons grow with their chevrons.
    const double step = TextScale::glyphButtonSide(stepSide, stepGlyph, m_store);
    for (DeckButton* button : {m_previous, m_next})
        button->setIdealSize(QSizeF(step, step));
    placeControls();
    if (m_bar)
        syncScrollBar();
    m_showAll->update();
    // The tiles' badges and placeholders follow the text size too.
    update();
}

void FilmstripView::placeControls()
{
    m_controls->layout()->activate();
    const int w = m_controls->sizeHint().width();
    m_controls->setGeometry(width() - w, 0, w, height());
    m_controls->raise();
}

/*
 * Paints a checkable button as a disclosure heading and reports its flips to the owner. The
 * checked state is the open state: a click or Space toggles it, the toggled handler calls the
 * owner's setter, and the owner sets its own value through setOpen, which mutes that handler.
 * Fonts are asked from TextScale at each measure and paint, so a new text scale needs just fresh
 * geometry and a repaint.
 */
#include "BrevixUI/PresetEditor/AdvancedDisclosure.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Controls/FocusRepaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QPainter>

#include <cmath>

AdvancedDisclosure::AdvancedDisclosure(bool isOpen, std::function<void(bool)> setOpen, DefaultsStore& store,
                                       QWidget* parent)
    : QAbstractButton(parent), m_setOpen(std::move(setOpen)), m_store(store)
{
    setCheckable(true);
    setChecked(isOpen);
    setAccessibleName(title);
    setAccessibleDescription(caption);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FocusRepaint::follow(this, this);
    Tip::attach(this, TipContent::exempt(QString::fromLatin1(exemption)), store);
    TextScale::follow(this, m_store, [this] {
        updateGeometry();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool open) {
        if (!m_quiet && m_setOpen)
            m_setOpen(open);
    });
}

void AdvancedDisclosure::setOpen(bool open)
{
    // setChecked emits toggled before it returns when the value changes, so the flag has to be up
    // around the call; otherwise the owner's own update would run its setter again.
    m_quiet = true;
    setChecked(open);
    m_quiet = false;
}

QSize AdvancedDisclosure::sizeHint() const
{
    const UIFont font = TextScale::appFont(13, Tokens::FontWeight::semibold, false, m_store);
    // A font 17.2 high needs 18 + 8 = 26 and gets the minimum of 28; one 24.5 high gets 25 + 8 =
    // 33.
    return {400, std::max(headingHeight, int(std::ceil(font.height())) + 8)};
}

void AdvancedDisclosure::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    const QColor quiet = colours(QStringLiteral("text2"));
    const QImage chevron = SymbolImage::make(isOpen() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                                             chevronSize, Tokens::FontWeight::semibold, quiet, devicePixelRatioF());
    const double middle = height() / 2.0;
    painter.drawImage(QPointF(0, middle - chevronSize / 2.0), chevron);

    const UIFont strong = TextScale::appFont(13, Tokens::FontWeight::semibold, false, m_store);
    const UIFont plain = TextScale::appFont(13, Tokens::FontWeight::regular, false, m_store);
    const double titleLeft = chevronSize + spacing;
    const double titleWidth = strong.advance(title);
    const QRectF titleBox(titleLeft, 0, titleWidth + 1, height());
    ControlPaint::textLine(painter, strong, titleBox, title, quiet, false);
    // The caption keeps to the right edge; in a narrow window it gives way first.
    const double captionRoom = std::max(0.0, width() - titleBox.right() - spacing);
    // With a width of 300 and a title 70 wide, titleBox ends at 20 + 71 = 91, which leaves 300 -
    // 91 - 8 = 201; a wider caption has its box held to that.
    const double captionWidth = std::min(plain.advance(caption) + 1, captionRoom);
    ControlPaint::textLine(painter, plain, QRectF(width() - captionWidth, 0, captionWidth, height()), caption,
                           colours(QStringLiteral("text3")), false);
    if (hasFocus())
        ControlPaint::focusRing(painter, QRectF(rect()), 6, colours.accent());
}

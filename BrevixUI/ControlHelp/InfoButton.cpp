#include "BrevixUI/ControlHelp/InfoButton.h"

#include "BrevixUI/Look/WindowPlacement.h"

#include "BrevixUI/Pointer/WindowTranslucency.h"

#include "BrevixUI/ControlHelp/GuideLink.h"
#include "BrevixUI/ControlHelp/GuideSlug.h"
#include "BrevixUI/ControlHelp/InfoPanel.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/PopupOpener.h"
#include "DesignKit/Look/PopoverBubble.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

constexpr double beakHeight = 8;
constexpr double beakWidth = 16;
constexpr double bubbleRadius = 10;

// The popover window: a bubble whose beak points down at its button, closed by a click
// elsewhere or Escape. A click on its own button closes it and goes no further, so that the
// button's click does not open it again at once.
class InfoPopover : public QWidget {
public:
    InfoPopover(InfoButton* opener, InfoPanel* panel, std::function<void()> onHidden)
        : QWidget(opener, Qt::Popup), m_opener(opener), m_onHidden(std::move(onHidden))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, int(beakHeight));
        layout->setSizeConstraint(QLayout::SetFixedSize);
        panel->setParent(this);
        layout->addWidget(panel);
    }

    // The bubble with its beak pointing down, inside the window.
    QPainterPath outline() const
    {
        PopoverBubble bubble{bubbleRadius, QSizeF(beakWidth, beakHeight), PopoverBubble::Edge::bottom, std::nullopt};
        return bubble.path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - beakHeight));
    }

protected:
    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        if (const auto hidden = std::exchange(m_onHidden, {}))
            hidden();
    }

    void paintEvent(QPaintEvent*) override
    {
        // The popover's material: the panel's surface, slightly translucent, with its border.
        const ThemedColor colors = DesignEnvironment::values(this).colors();
        const QPainterPath path = outline();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = colors(QStringLiteral("panel"));
        painter.fillPath(path, fill);
        painter.setPen(QPen(colors(QStringLiteral("borderStrong")), 1));
        painter.drawPath(path);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Without a compositor the clear corners and the room beside the beak would show black:
        // the window is cut to the bubble instead.
        if (!WindowTranslucency::available())
            setMask(QRegion(outline().toFillPolygon().toPolygon()));
        else
            clearMask();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        PopupOpener::keepClosingClick(this, event, m_opener);
        QWidget::mousePressEvent(event);
    }

private:
    QPointer<InfoButton> m_opener;
    std::function<void()> m_onHidden;
};

class InfoButtonAccessible : public QAccessibleWidget {
public:
    explicit InfoButtonAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text kind) const override
    {
        const auto* button = static_cast<const InfoButton*>(widget());
        switch (kind) {
        case QAccessible::Name:
            return QStringLiteral("More about ") + button->label();
        case QAccessible::Description:
            return button->help().tip;
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<InfoButton*>(widget())->click();
    }
};

}

InfoButton::InfoButton(const QString& label, const ControlHelp& help, std::optional<QString> surface,
                       DefaultsStore& store, QWidget* parent)
    : RailButtonBase({}, store, parent), m_label(label), m_help(help), m_surface(std::move(surface))
{
    ControlAccessibility::add("InfoButton", [](QObject* object) -> QAccessibleInterface* {
        return new InfoButtonAccessible(static_cast<QWidget*>(object));
    });
    setObjectName(QStringLiteral("info.") + Guide::slug(label));
    setFixedSize(sizeHint());
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
    Tip::attach(this, TipContent::exempt(QString::fromLatin1(exemption)), store);
    setAction([this] { setShowing(!isShowing()); });
}

InfoButton::~InfoButton()
{
    // Gone with the button, without telling anyone it closed.
    if (QWidget* popover = m_popover.data()) {
        m_popover = nullptr;
        delete popover;
    }
}

InfoPanel* InfoButton::panel() const
{
    return m_popover ? m_popover->findChild<InfoPanel*>() : nullptr;
}

void InfoButton::setShowing(bool showing)
{
    if (showing == isShowing())
        return;
    if (showing)
        open();
    else
        m_popover->close();
}

void InfoButton::open()
{
    auto* panel = new InfoPanel(
        m_help, [this] { setShowing(false); }, [](const QString& anchor) { GuideLink::open(anchor); }, store());
    auto* popover = new InfoPopover(this, panel, [this] { popoverClosed(); });
    DesignEnvironment::setDesignKitTheme(popover, DesignEnvironment::values(this).designKitTheme);
    DesignEnvironment::setColorScheme(popover, DesignEnvironment::values(this).colorScheme);
    m_popover = popover;
    popover->adjustSize();
    // Above the button, the beak's tip on its centre, kept inside the work area (under the button
    // when there is no room above it).
    popover->move(WindowPlacement::popUpRect(*this, popover->size(), 0, true).topLeft());
    popover->show();
    update();
    emit showingChanged(true);
}

void InfoButton::popoverClosed()
{
    // Closing deletes the popover later; from now on the button counts as closed.
    if (QWidget* popover = m_popover.data())
        popover->deleteLater();
    m_popover = nullptr;
    update();
    emit showingChanged(false);
}

QColor InfoButton::glyphColor() const
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    if (isShowing())
        return colors.accent();
    if (isHovering())
        return colors(QStringLiteral("text1"));
    return colors(RailInkSurface::quietInkToken(m_surface.value_or(RailInkSurface::of(this))));
}

double InfoButton::glyphSide() const
{
    // An odd number of points: the "i" is a thin upright in the middle of the glyph, and on an
    // even side it would fall between two pixels of a 1x screen, half inked in each and all but
    // gone. 11 at 100 %, 13, 17, 19 and 23 at the larger sizes.
    const double scaled = glyphSize * TextScale::factor(store());
    return 2 * std::floor(scaled / 2) + 1;
}

QSize InfoButton::sizeHint() const
{
    const int square = int(side + glyphSide() - glyphSize);
    return {square, square};
}

void InfoButton::textScaleDidChange()
{
    setFixedSize(sizeHint());
    RailButtonBase::textScaleDidChange();
}

void InfoButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolImage::paintCentred(painter, QString::fromLatin1(symbol), QRectF(rect()).center(), glyphSide(),
                              Tokens::FontWeight::regular, glyphColor());
    if (hasFocus())
        ControlPaint::focusRing(painter, rect(), width() / 2.0, DesignEnvironment::values(this).colors().accent());
}

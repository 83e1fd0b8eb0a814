/*
 * Lays out the turn and flip buttons above a straighten row and passes what the user does to the
 * owner. The angle has one source, m_angles: the slider and the readout both take it from
 * shownAngle. A slider move goes through setAngle, which hands the angle to m_angles, sends it on
 * and refreshes; the owner's answer comes in through setStraighten, which sends nothing back, so
 * the two do not loop. A press updates the panel's orientation and reports it.
 */
#include "BrevixUI/CropBar/TurnPanelView.h"

#include "BrevixCore/Pipeline/Geometry/Straighten.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/CropBar/CropBarButton.h"
#include "BrevixUI/CropBar/PanelText.h"
#include "BrevixUI/CropBar/StageBar.h"
#include "BrevixUI/CropBar/StraightenSliderView.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The rule between the turns and the flips: a one-point line in the panel's separator colour,
// which follows the scheme (a frame's own line is drawn from the light palette and glares on the
// dark panel).
class TurnPanelDivider : public QWidget {
public:
    explicit TurnPanelDivider(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("crop.turnpanel.divider"));
        setFixedSize(1, int(TurnPlan::dividerHeight));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()(QString::fromLatin1(TurnPlan::dividerToken)));
    }
};

}

TurnPanelView::TurnPanelView(Orientation orientation, double straighten, Hooks hooks, DefaultsStore& store,
                             QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_angles(straighten), m_hooks(std::move(hooks)), m_store(store)
{
    // The panel lies on its own themed surface: its buttons take the docked, token colours.
    setBarDocked(this, true);
    ContractProbe::tag(this, QString::fromLatin1(TurnPlan::probeTag), QString());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(TurnPlan::inset), int(TurnPlan::inset), int(TurnPlan::inset), int(TurnPlan::inset));
    column->setSpacing(int(TurnPlan::rowSpacing));

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(int(TurnPlan::buttonSpacing));
    buttons->addStretch();
    for (const TurnButtonItem& item : TurnPlan::buttons()) {
        // applyTextScale uses the divider without a check, so the plan's buttons must include the
        // horizontal flip.
        if (item.button == TurnButton::flipHorizontally) {
            m_divider = new TurnPanelDivider(this);
            buttons->addWidget(m_divider);
        }
        // The lambda takes a copy of the button's kind because it outlives the loop's item.
        auto* button = new CropBarButton(item.symbol, item.name, [this, b = item.button] { press(b); }, store, this);
        Tip::attach(button, TipContent(item.name), store);
        buttons->addWidget(button);
        // Kept for takeKeyboard, which needs at least one button in the plan.
        if (!m_first)
            m_first = button;
    }
    buttons->addStretch();
    column->addLayout(buttons);

    auto* straightenRow = new QHBoxLayout();
    straightenRow->setSpacing(int(TurnPlan::straightenSpacing));
    auto* word = new PanelText(QStringLiteral("Straighten"), TurnPlan::textSize, QStringLiteral("text2"), false,
                               Qt::AlignLeft, store, this);
    // Fixed in width too, so that spare room goes to the slider and not to the word.
    word->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    straightenRow->addWidget(word);
    StraightenSliderView::Hooks slider;
    // The slider's constructor already calls this hook; that works because m_angles is set in the
    // initialiser list.
    slider.value = [this] { return shownAngle(); };
    slider.setValue = [this](double angle) { setAngle(angle); };
    slider.onEditingChanged = [this](bool on) {
        if (m_hooks.onGesture)
            m_hooks.onGesture(on);
    };
    // A reset takes the same path as any other angle, so the owner hears of it.
    slider.onReset = [this] { setAngle(0); };
    m_slider = new StraightenSliderView(std::move(slider), store, this);
    straightenRow->addWidget(m_slider, 1);
    // The angle in digits of equal width, so the number does not shift as it changes.
    m_readout = new PanelText(QString(), TurnPlan::textSize, QStringLiteral("text1"), true, Qt::AlignRight, store, this);
    straightenRow->addWidget(m_readout);
    column->addLayout(straightenRow);
    TextScale::follow(this, store, [this] { applyTextScale(); });
    // Sizes the divider and the readout, so it has to come after both are built.
    applyTextScale();
    refresh();
}

int TurnPanelView::widthAt(const DefaultsStore& store)
{
    const QString word = QStringLiteral("Straighten");
    const double scaled = TextScale::appFont(TurnPlan::textSize, Tokens::FontWeight::regular, false, store).advance(word);
    // The word is measured at the current text size and at the unscaled one, and the plan derives
    // the width from both and the scale factor.
    return int(TurnPlan::panelWidthFor(scaled, UIFont(TurnPlan::textSize).advance(word), TextScale::factor(store)));
}

void TurnPanelView::applyTextScale()
{
    setFixedWidth(widthAt(m_store));
    // A fixed width keeps the slider beside it from changing length as the number does.
    m_readout->setFixedWidth(int(TurnPlan::readoutWidthAt(TextScale::factor(m_store))));
    const double side = TextScale::glyphButtonSide(CropBars::buttonSide, CropBars::glyphSize, m_store);
    m_divider->setFixedHeight(int(TurnPlan::dividerHeightFor(side)));
}

void TurnPanelView::press(TurnButton button)
{
    // The result is kept at once, so a second quick press builds on the first without waiting for
    // the owner's setOrientation.
    m_orientation = TurnPlan::apply(button, m_orientation);
    if (m_hooks.onTurn)
        m_hooks.onTurn(m_orientation);
}

void TurnPanelView::takeKeyboard()
{
    m_first->setFocus(Qt::TabFocusReason);
}

void TurnPanelView::setAngle(double angle)
{
    // set may return nothing, and then nothing is sent. It runs before the hook is looked at, so
    // m_angles gets the angle even when no onStraighten is given.
    if (const std::optional<double> sent = m_angles.set(angle); sent && m_hooks.onStraighten)
        m_hooks.onStraighten(*sent);
    refresh();
}

void TurnPanelView::setStraighten(double angle)
{
    m_angles.ownerChanged(angle);
    refresh();
}

QString TurnPanelView::readout() const
{
    return Straighten::label(shownAngle());
}

void TurnPanelView::refresh()
{
    m_readout->setText(readout());
    // The slider holds no angle, so a repaint is enough to move its knob.
    m_slider->update();
}

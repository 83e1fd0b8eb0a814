/*
 * Builds the foot around a single live button that is replaced, not toggled, whenever the working
 * state changes. The constructor and setWorking both go through build, which drops the old button,
 * makes the new one and hooks its click to the owner's callback. Titles are kept in members, so a
 * Save button made later picks up the latest ones. The waiting line is painted by the foot itself,
 * while a see-through child with the same rectangle carries its tag; placeWaitingLine keeps the
 * two together on each text change and resize.
 */
#include "BrevixUI/SettingsRail/RailFoot.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SettingsRail/SaveButton.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

constexpr double cancelSize = 17;
constexpr double cornerRadius = 12;

}

RailCancelButton::RailCancelButton(std::function<void()> action, DefaultsStore& store, QWidget* parent)
    : RailButtonBase(std::move(action), store, parent)
{
    setText(QStringLiteral("Cancel"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(44);
}

// Wide enough for the word at the current text scale, rounded up so that a fraction of a pixel is
// not cut off. The font must be made as in paintEvent, or the hint and the painted word would
// differ.
QSize RailCancelButton::sizeHint() const
{
    const UIFont font = TextScale::appFont(cancelSize, Tokens::FontWeight::semibold, false, store());
    return {int(std::ceil(font.advance(text()))), 44};
}

// Zero width lets a narrow rail squeeze the button below its word; the height never gives way.
QSize RailCancelButton::minimumSizeHint() const
{
    return {0, 44};
}

void RailCancelButton::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The opacity stays on the painter for everything drawn after it, so it has to be set before
    // the word.
    if (!isEnabled())
        painter.setOpacity(0.4);
    const UIFont font = TextScale::appFont(cancelSize, Tokens::FontWeight::semibold, false, store());
    ControlPaint::textLine(painter, font, rect(), text(), colors(QStringLiteral("text1")), true);
    if (hasFocus())
        ControlPaint::focusRing(painter, rect(), cornerRadius, colors.accent());
}

RailFoot::RailFoot(bool isWorking, const QString& saveTitle, std::optional<QString> spokenTitle,
                   std::function<void()> onSave, std::function<void()> onCancel, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_isWorking(isWorking), m_saveTitle(saveTitle), m_spokenTitle(std::move(spokenTitle)),
      m_onSave(std::move(onSave)), m_onCancel(std::move(onCancel)), m_store(store)
{
    setFixedHeight(int(footHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    // The rule lies over the top edge; the content is centred in the whole 108.
    layout->setContentsMargins(int(sidePadding), 0, int(sidePadding), 0);
    layout->setSpacing(0);
    // The probe is a child but is not put in the layout, so nothing moves it except
    // placeWaitingLine. It lets the mouse through and starts hidden because there is no line yet.
    m_waitingProbe = new QWidget(this);
    m_waitingProbe->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_waitingProbe->hide();
    build();
}

// Makes the one button that fits m_isWorking, which the caller must set first. On the first call
// both pointers are null and the loop does nothing.
void RailFoot::build()
{
    // The owner's action may switch the foot from inside the click: the old button goes after it.
    for (QWidget* old : {static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_cancel)})
        if (old) {
            layout()->removeWidget(old);
            // The old button lives on as a child until the event loop deletes it, so it is hidden
            // to keep it from showing beside the new one.
            old->hide();
            old->deleteLater();
        }
    // The guarded pointers clear themselves only when the object is really deleted, which is
    // later. Cleared here, they keep saveButton, cancelButton and nameSave away from the outgoing
    // button.
    m_save = nullptr;
    m_cancel = nullptr;
    if (m_isWorking) {
        // The callback is looked up at the click, and an empty one makes the click do nothing.
        m_cancel = new RailCancelButton([this] { if (m_onCancel) m_onCancel(); }, m_store, this);
        ContractProbe::tag(m_cancel, QString::fromLatin1(cancelTag), QStringLiteral("Cancel"));
        Tip::attach(m_cancel, TipContent::exempt(QString::fromLatin1(cancelExemption)), m_store);
        layout()->addWidget(m_cancel);
    } else {
        m_save = new SaveButton(m_saveTitle, [this] { if (m_onSave) m_onSave(); }, m_store, this);
        Tip::attach(m_save, TipContent::exempt(QString::fromLatin1(saveExemption)), m_store);
        nameSave();
        layout()->addWidget(m_save);
    }
}

// Puts the stored titles on the Save button. While work runs there is no such button and the call
// does nothing; build calls it again when Save comes back.
void RailFoot::nameSave()
{
    if (!m_save)
        return;
    m_save->setText(m_saveTitle);
    ContractProbe::tag(m_save, QString::fromLatin1(primaryTag), m_saveTitle);
    // Only a missing spoken title falls back to the shown one; a present but empty title is used
    // as it is.
    m_save->setAccessibleName(m_spokenTitle.value_or(m_saveTitle));
}

void RailFoot::setWorking(bool working)
{
    // Without this, a repeated state would replace the button and lose its focus or a press in
    // progress.
    if (working == m_isWorking)
        return;
    m_isWorking = working;
    build();
}

void RailFoot::setSaveTitle(const QString& title, std::optional<QString> spokenTitle)
{
    m_saveTitle = title;
    m_spokenTitle = std::move(spokenTitle);
    nameSave();
}

void RailFoot::setWaitingLine(std::optional<QString> line)
{
    if (line == m_waitingLine)
        return;
    m_waitingLine = std::move(line);
    // The probe draws nothing, so moving it is not enough: the foot must also be repainted to show
    // or clear the words.
    placeWaitingLine();
    update();
}

QRectF RailFoot::waitingRect() const
{
    // Under the 44-high button centred in the foot, in the space left before the bottom edge.
    const double lineHeight = 16;
    // (108 + 44) / 2 is 76, the button's lower edge; 6 more puts the line at 82 to 98, leaving 10
    // below it. The width stops at zero when the foot is narrower than its two paddings.
    const double top = (footHeight + 44) / 2 + 6;
    return QRectF(sidePadding, top, std::max(0.0, width() - 2 * sidePadding), lineHeight);
}

void RailFoot::placeWaitingLine()
{
    if (!m_waitingLine) {
        m_waitingProbe->hide();
        return;
    }
    m_waitingProbe->setGeometry(waitingRect().toAlignedRect());
    ContractProbe::tag(m_waitingProbe, QString::fromLatin1(waitingTag), *m_waitingLine);
    m_waitingProbe->show();
}

void RailFoot::resizeEvent(QResizeEvent* event)
{
    // The line's width follows the foot's, and the probe is outside the layout, so it is placed
    // again by hand.
    QWidget::resizeEvent(event);
    placeWaitingLine();
}

QSize RailFoot::sizeHint() const
{
    // After build exactly one button exists, so a null m_save means that m_cancel is there to be
    // asked.
    return {int(2 * sidePadding + (m_save ? m_save->sizeHint().width() : m_cancel->sizeHint().width())), int(footHeight)};
}

void RailFoot::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), ruleHeight), colors(QStringLiteral("borderStrong")));
    if (m_waitingLine) {
        painter.setRenderHint(QPainter::Antialiasing);
        const UIFont font = TextScale::appFont(waitingSize, Tokens::FontWeight::regular, false, m_store);
        ControlPaint::textLine(painter, font, waitingRect(), *m_waitingLine, colors(QStringLiteral("text3")), true);
    }
}

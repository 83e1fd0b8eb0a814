/*
 * Keeps one text-and-unit state per rail and carries it between the row's controls and the model.
 * An edit passes through setState, which signals the rows to redraw, and then through commit,
 * which reads the count and writes the target. That order matters, because commit reads the stored
 * state and not what the control holds. In the other direction, refresh takes the target in effect
 * and changes only the stored state.
 */
#include "BrevixUI/Rail/TargetSizeRow.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Rail/FormatQualityPlan.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/Rail/RailSource.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include "BrevixUI/SettingsRail/PopUpChoice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

constexpr const char* stateName = "rail.targetField";

}

RailTargetField::RailTargetField(QObject* rail) : QObject(rail)
{
    // This name is the key that of() searches by; without it each call would make another state
    // and the rows would stop sharing one.
    setObjectName(QString::fromLatin1(stateName));
}

RailTargetField& RailTargetField::of(QObject* rail)
{
    MainThread::require(railSource);
    if (auto* found = rail->findChild<RailTargetField*>(QString::fromLatin1(stateName), Qt::FindDirectChildrenOnly))
        return *found;
    // The rail owns the new state as its QObject parent, so the returned reference must not be
    // used after the rail is gone.
    return *new RailTargetField(rail);
}

void RailTargetField::setState(const TargetFieldState& state)
{
    MainThread::require(railSource);
    // An equal state stops here, so rows redraw only when the text or the unit really changed.
    if (state == m_state)
        return;
    // Stored before the signal, since the rows read the state back while they handle it.
    m_state = state;
    emit changed();
}

void RailTargetField::commit(AppModel& model) const
{
    MainThread::require(railSource);
    // Text such as "0" or "abc" gives no count, so the model keeps its last target while the user
    // is still typing.
    const std::optional<qint64> bytes = m_state.bytes();
    if (!bytes)
        return;
    // In the picture scope the write ends here, leaving the batch's output untouched.
    if (model.ownSettings().isPictureScope()) {
        model.ownSettings().setOwnTargetBytes(*bytes);
        return;
    }
    CompressionSettings edited = model.outputRows().outputView();
    // The same target again would only make the model forget the preset that set it.
    if (edited.targetBytes == *bytes)
        return;
    edited.targetBytes = *bytes;
    model.outputRows().updateSelectedOutput(edited);
}

void RailTargetField::refresh(const AppModel& model)
{
    MainThread::require(railSource);
    // Works on a copy: changing m_state in place would make setState see equal states and drop the
    // signal. For a target of 500,000 the copy goes from "1" in megabytes to "500" in kilobytes.
    TargetFieldState next = m_state;
    if (next.refresh(targetInEffect(model)))
        setState(next);
}

qint64 RailTargetField::bytesForSwitch() const
{
    // "2.5" in megabytes asks for 2,500,000 bytes; text without a count falls back to the default.
    return m_state.bytes().value_or(FormatQualityPlan::defaultTargetBytes);
}

qint64 targetInEffect(const AppModel& model)
{
    if (const std::optional<CompressionSettings> picture = model.ownSettings().pictureScopeSettings())
        return picture->targetBytes;
    return model.outputRows().outputView().targetBytes;
}

RailWarningLine::RailWarningLine(DefaultsStore& store, QWidget* parent)
    : ScaledTextWidget(QString(), Speech::asText, store, parent)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

QColor RailWarningLine::inkColor() const
{
    return DesignEnvironment::values(this).colors()(QStringLiteral("warning"));
}

namespace {

UIFont warningFont(DefaultsStore& store)
{
    return TextScale::appFont(FormatQualityPlan::warningSize, Tokens::FontWeight::medium, false, store);
}

}

QSize RailWarningLine::sizeHint() const
{
    const UIFont font = warningFont(store());
    // The 14-point line grows with the text as the font does.
    const double line = FormatQualityPlan::warningLineHeight * font.pixelSize() / FormatQualityPlan::warningSize;
    // Rounded up so that a fraction of a pixel does not cut the text short. Empty text takes no
    // width but keeps its line height, so the row does not change height when a warning comes or
    // goes.
    const int width = text().isEmpty() ? 0 : int(std::ceil(font.advance(text())));
    return {width, int(std::ceil(std::max(line, font.height())))};
}

QSize RailWarningLine::minimumSizeHint() const
{
    return sizeHint();
}

void RailWarningLine::paintEvent(QPaintEvent*)
{
    if (text().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const UIFont font = warningFont(store());
    paintLine(painter, font, rect(), font.elided(text(), Qt::ElideRight, width()), inkColor());
}

TargetSizeRow::TargetSizeRow(AppModel& model, RailTargetField& field, bool showsWarning, DefaultsStore& store,
                             QWidget* parent)
    : QWidget(parent), m_model(model), m_state(field)
{
    MainThread::require(railSource);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(FormatQualityPlan::targetRowSpacing);

    // The field reads and writes the shared state instead of a copy of its own, so rows built on
    // the same state show the same text.
    RailBinding<QString> text{[this] {
                                  MainThread::require(railSource);
                                  return m_state.state().text;
                              },
                              [this](const QString& typed) {
                                  MainThread::require(railSource);
                                  // Starting from the stored state keeps the unit: "2,5" typed
                                  // under megabytes commits 2,500,000 bytes.
                                  TargetFieldState next = m_state.state();
                                  next.text = typed;
                                  m_state.setState(next);
                                  m_state.commit(m_model);
                              }};
    m_field = new RailField(QStringLiteral("Size to fit under"), QStringLiteral("1"), std::move(text),
                            FormatQualityPlan::targetFieldWidth, store, this);
    row->addWidget(m_field, 0, Qt::AlignVCenter);

    m_unit = new PopUpChoice(store, this);
    m_unit->setAccessibleName(QStringLiteral("Unit"));
    m_unit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_unit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Items follow the order of TargetUnits::all; the handler below and showState both rely on an
    // item's index being its place there.
    for (const TargetUnit unit : TargetUnits::all)
        m_unit->addItem(TargetUnits::shown(unit), TargetUnits::rawValue(unit));
    Tip::attach(m_unit, TipContent::exempt(QStringLiteral("the menu shows its unit")), store);
    // Only a choice the user makes commits; showing the state sets the index without a word.
    connect(m_unit, &QComboBox::activated, this, [this](int index) {
        MainThread::require(railSource);
        if (index < 0 || index >= int(TargetUnits::all.size()))
            return;
        // The text stays as it is, so "500" switched from KB to MB raises the target from 500,000
        // to 500,000,000 bytes.
        TargetFieldState next = m_state.state();
        next.unit = TargetUnits::all[size_t(index)];
        m_state.setState(next);
        m_state.commit(m_model);
    });
    row->addWidget(m_unit, 0, Qt::AlignVCenter);
    row->addStretch(1);

    if (showsWarning) {
        m_warning = new RailWarningLine(store, this);
        row->addWidget(m_warning, 0, Qt::AlignVCenter);
    }
    // Connected once the field and the menu exist, as showState uses both. With this row as the
    // receiver, the connection ends with the row even though the state lives on with the rail.
    connect(&field, &RailTargetField::changed, this, &TargetSizeRow::showState);
    sync();
}

void TargetSizeRow::showState()
{
    m_field->textDidChange();
    // These indexes mirror TargetUnits::all, megabytes first; a change of order there must be
    // matched here.
    const int index = m_state.state().unit == TargetUnit::kilobytes ? 1 : 0;
    if (m_unit->currentIndex() != index)
        m_unit->setCurrentIndex(index);
}

void TargetSizeRow::sync()
{
    MainThread::require(railSource);
    showState();
    // No warning becomes empty text, which paints nothing. The changed signal runs only showState,
    // so the count of files is brought up to date only by a call to sync.
    if (m_warning)
        m_warning->setText(FormatQualityPlan::warningLine(m_model.settingsEditing().itemsOverTarget()).value_or(QString()));
}

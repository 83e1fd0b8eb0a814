/*
 * Lays out the title, the kicker and the two buttons in one row and ties the keys to the buttons'
 * own clicks, so a key and a press take the same path into the model. Cancel clears three pieces
 * of model state here, while Done leaves the whole save to the model. The bar does not read the
 * kicker itself: it is handed in through setKicker.
 */
#include "BrevixUI/WatermarkEditor/WatermarkEditorTopBar.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/WatermarkEditor/EditorBarButtonStyle.h"
#include "BrevixUI/WatermarkEditor/WatermarkEditorPlan.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>

WatermarkEditorTopBar::WatermarkEditorTopBar(AppModel& model, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("editor.watermark.topbar"));
    setFixedHeight(barHeight);
    RailInkSurface::set(this, QStringLiteral("panel"));
    // The arrow over the whole bar; the buttons claim the pointing hand inside it.
    PointerCursor::attach(this, QCursor(Qt::ArrowCursor));
    DefaultsStore& store = model.defaults();

    m_title = new RailTextLine(QString::fromLatin1(WatermarkEditorPlan::title), {titleSize, Tokens::FontWeight::semibold}, RailTextLine::Ink::text1,
                               store, this);
    // Fixed holds the title at its size hint, so a narrow bar cannot squeeze it; the kicker's
    // Preferred policy lets that one give way.
    m_title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_kicker = new RailTextLine(QString(), {kickerSize}, RailTextLine::Ink::quiet, store, this);
    m_kicker->setObjectName(QStringLiteral("editor.watermark.kicker"));
    m_kicker->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The buttons' handlers hold the model by reference, so it must outlive the bar.
    m_cancel = new EditorBarButton(QStringLiteral("Cancel"), EditorBarButtonStyle::quiet(), [&model] { cancel(model); },
                                   store, this);
    m_cancel->setObjectName(QStringLiteral("editor.watermark.cancel"));
    m_done = new EditorBarButton(QStringLiteral("Done"), EditorBarButtonStyle::brand(),
                                 [&model] { model.watermarkEditing().saveEditedWatermark(); }, store, this);
    m_done->setObjectName(QStringLiteral("editor.watermark.done"));

    // The keys work from anywhere in the window while the editor is in it, fields included.
    for (const auto& [keys, button] : {std::pair{QKeySequence(Qt::Key_Escape), m_cancel},
                                      std::pair{QKeySequence(Qt::CTRL | Qt::Key_Return), m_done},
                                      std::pair{QKeySequence(Qt::CTRL | Qt::Key_Enter), m_done}}) {
        // Done needs two entries because Qt tells the main Return key from the keypad's Enter.
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        // Going through click() means a shortcut would do nothing while its button is disabled,
        // just like a press.
        connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    }

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, 0, padding, 0);
    row->setSpacing(spacing);
    row->addSpacing(leadingSpace - spacing);
    row->addWidget(m_title);
    // The row's one stretch factor: the kicker takes the width left over.
    row->addWidget(m_kicker, 1);
    row->addWidget(m_cancel);
    row->addWidget(m_done);
    setKicker(QString(), false);
}

void WatermarkEditorTopBar::setKicker(const QString& kicker, bool shown)
{
    m_kicker->setText(kicker);
    // Hidden, it still holds the room that pushes the buttons to the trailing edge.
    QSizePolicy policy = m_kicker->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    // sizePolicy() returned a copy, so the flag counts only once the policy is set back.
    m_kicker->setSizePolicy(policy);
    m_kicker->setVisible(shown);
}

// Works on the model alone and saves nothing, so it can be called without a bar.
void WatermarkEditorTopBar::cancel(AppModel& model)
{
    model.watermarkEditing().setWatermarkProblem(std::nullopt);
    model.setEditingWatermark(std::nullopt);
    model.watermarkEditing().setEditorFontPreview(std::nullopt);
}

void WatermarkEditorTopBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    painter.fillRect(rect(), colors(QStringLiteral("panel")));
    // Painted after the panel fill, which would cover it: at a height of 52 the line lies at y =
    // 51.
    painter.fillRect(QRect(0, height() - 1, width(), 1), colors(QStringLiteral("border")));
}

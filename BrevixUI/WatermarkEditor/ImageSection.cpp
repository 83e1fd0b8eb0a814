/*
 * Builds both states of the section once, the empty one and the one with a logo, and then only
 * shows, hides and updates them. Edits flow one way: a switch or a chosen file changes the model's
 * edit, the model signals the change, and the refresh runs sync(), which derives a new plan and
 * applies it to the widgets. The switches and both buttons go through the model and don't alter
 * the plan themselves.
 */
#include "BrevixUI/WatermarkEditor/ImageSection.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Look/KeyboardReturn.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/RailControls/RailControlRow.h"
#include "BrevixUI/RailControls/RailGhostButton.h"
#include "BrevixUI/RailControls/RowPadding.h"
#include "BrevixUI/SettingsRail/RailHint.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/WatermarkEditor/LogoBadge.h"
#include "BrevixUI/WatermarkEditor/LogoChoosing.h"
#include "BrevixUI/WatermarkEditor/LogoNameLine.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr const char* imageSource = "BrevixUI/WatermarkEditor/ImageSection";
// Between the badge, the name and the button; the name takes what is left, so at least this
// much room always stands before "Change…".
constexpr int nameGap = 8;
const QString logoPlace = QStringLiteral("editor.watermark.logo");

// The layout comes back through `layout`, so callers can fill the column without a cast. The
// widget belongs to `parent` and has no margins or spacing of its own; gaps are added where they
// are needed.
QWidget* column(QWidget* parent, QVBoxLayout*& layout)
{
    auto* widget = new QWidget(parent);
    layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return widget;
}

RailGhostButton* logoButton(const QString& title, std::function<void()> action, DefaultsStore& store, QWidget* parent)
{
    auto* button = new RailGhostButton(title, std::move(action), store, parent);
    Tip::attach(button, TipContent::exempt(ImageSectionText::buttonExemption), store);
    return button;
}

}

ImageSection::ImageSection(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    MainThread::require(imageSource);
    DefaultsStore& store = model.defaults();
    setObjectName(QStringLiteral("editor.watermark.imageSection"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    // Without a picture: the button that chooses one, and what works best.
    QVBoxLayout* emptyColumn = nullptr;
    // Both columns are built whatever the mark holds, so the accessors have a widget to return in
    // either state and a change of picture creates nothing new.
    m_empty = column(this, emptyColumn);
    m_choose = logoButton(ImageSectionText::choose, [this] { choose(); }, store, m_empty);
    m_choose->setObjectName(QStringLiteral("editor.watermark.chooseLogo"));
    emptyColumn->addSpacing(rowGap);
    emptyColumn->addWidget(m_choose, 0, Qt::AlignLeft);
    emptyColumn->addWidget(new RailHint(ImageSectionText::hint, std::nullopt, store, m_empty));
    rows->addWidget(m_empty);

    // With one: what is kept, and the button that replaces it.
    QVBoxLayout* logoColumn = nullptr;
    m_logo = column(this, logoColumn);
    auto* logoRow = new QWidget(m_logo);
    auto* line = new QHBoxLayout(logoRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(nameGap);
    // Badge and name start empty; the first sync() at the end of the constructor fills them.
    m_badge = new LogoBadge(QString(), store, logoRow);
    m_name = new LogoNameLine(QString(), store, logoRow);
    m_name->setObjectName(QStringLiteral("editor.watermark.logoName"));
    m_change = logoButton(ImageSectionText::change, [this] { choose(); }, store, logoRow);
    m_change->setObjectName(QStringLiteral("editor.watermark.changeLogo"));
    // The two take turns in one place: the keys that chose a logo with one go on with the other.
    KeyboardReturn::setPlace(m_choose, logoPlace);
    KeyboardReturn::setPlace(m_change, logoPlace);
    line->addWidget(m_badge, 0, Qt::AlignVCenter);
    // The stretch of 1 gives the name all the spare width, which keeps "Change…" at the right end
    // of the row.
    line->addWidget(m_name, 1, Qt::AlignVCenter);
    line->addWidget(m_change, 0, Qt::AlignVCenter);
    logoColumn->addSpacing(rowGap);
    logoColumn->addWidget(logoRow);
    logoColumn->addWidget(new RailHint(ImageSectionText::kept, std::nullopt, store, m_logo));

    // The initial false is only a start value. The member pointer tells writeSwitch() which flag
    // of the mark this switch stands for, so both switches share one write path.
    m_dropWhite = new SettingsSwitch(ImageSectionText::dropWhiteBackground, false,
                                     [this](bool on) { writeSwitch(&Watermark::dropsWhiteBackground, on); });
    m_dropWhite->setObjectName(QStringLiteral("editor.watermark.dropWhite"));
    m_dropWhiteRow = RowPadding::above(
        new RailControlRow(ImageSectionText::dropWhiteBackground, std::nullopt, false, m_dropWhite, store), rowGap, m_logo);
    // The row sits inside the logo column, so it disappears with the column when there is no
    // picture, whatever its own visibility.
    logoColumn->addWidget(m_dropWhiteRow);

    m_shadow = new SettingsSwitch(ImageSectionText::shadow, false,
                                  [this](bool on) { writeSwitch(&Watermark::shadow, on); });
    m_shadow->setObjectName(QStringLiteral("editor.watermark.shadow"));
    logoColumn->addWidget(new RailControlRow(ImageSectionText::shadow, std::nullopt, false, m_shadow, store, m_logo));
    rows->addWidget(m_logo);

    // Created before the signal is connected, since the handler uses it. Changes ask for a refresh
    // instead of calling sync() directly, which lets the redraw wait for the event loop.
    m_refresh = new PlanRefresh(this, [this] { sync(); });
    connect(&model, &AppModel::editingWatermarkChanged, this,
            [this] { m_refresh->request(); });
    // The first pass runs directly, so the plan and the rows are right as soon as the constructor
    // returns.
    sync();
}

void ImageSection::syncNow()
{
    // The request comes first so that the flush has a refresh to carry out even when the model has
    // not signalled a change.
    m_refresh->request();
    m_refresh->flush();
}

void ImageSection::choose()
{
    MainThread::require(imageSource);
    // Replacing the future does not itself stop an earlier read; LogoChoosing::load() is what
    // drops the older result.
    m_reading = LogoChoosing::choose(m_model);
}

void ImageSection::writeSwitch(bool Watermark::*field, bool on)
{
    MainThread::require(imageSource);
    // A copy, so the change reaches the model as one whole new edit through the setter. Other
    // fields of the mark keep the values they have at this moment.
    std::optional<WatermarkEditing> editing = m_model.editingWatermark();
    if (!editing)
        return;
    editing->mark.*field = on;
    m_model.setEditingWatermark(editing);
}

void ImageSection::sync()
{
    MainThread::require(imageSource);
    const std::optional<WatermarkEditing>& editing = m_model.editingWatermark();
    // Without an edit the section shows the panel's fallback (the text starter) and takes no writes.
    m_plan = ImageSectionPlan::make(editing ? editing->mark : Watermark::starter(Watermark::Kind::text));
    // Exactly one of the two columns is shown: hasImage false gives the choose button and hint,
    // true gives the logo's rows.
    m_empty->setVisible(!m_plan.hasImage);
    m_logo->setVisible(m_plan.hasImage);
    m_dropWhiteRow->setVisible(m_plan.showsDropWhiteBackground);
    m_badge->setText(m_plan.badge);
    m_name->setText(m_plan.name);
    // LogoNameLine sets its accessible name only when constructed, here with an empty string, so
    // it has to be renewed along with the text.
    m_name->setAccessibleName(m_plan.name);
    m_dropWhite->setOn(m_plan.dropsWhiteBackground);
    m_shadow->setOn(m_plan.shadow);
}

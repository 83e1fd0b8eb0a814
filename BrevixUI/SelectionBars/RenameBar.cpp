/*
 * Builds the rename bar's controls around one RenameBarState and shows the fields that belong to
 * the current style. The controls read the state through getter closures and write it through
 * setter closures. Style switches, affix edits, resets and new pictures change the state or the
 * stored names first and then call refresh, which brings fields, example and button texts into
 * line. Edits of the find and replacement texts are stored without a refresh. apply builds the
 * rule from the state and hands it to the host.
 */
#include "BrevixUI/SelectionBars/RenameBar.h"

#include "BrevixUI/AffixField/AffixField.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/RailControls/RailGhostButton.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>

#include <cmath>

namespace {

// The "→" between Find and Replace with, in the surface's quiet ink.
class RenameArrow : public QWidget {
public:
    // The size hint is measured from the scaled font, so a change of text scale needs
    // updateGeometry for the layout as well as a repaint. The store is kept by reference and must
    // outlive the widget.
    RenameArrow(DefaultsStore& store, QWidget* parent) : QWidget(parent), m_store(store)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        TextScale::follow(this, store, [this] {
            updateGeometry();
            update();
        });
    }

    QSize sizeHint() const override
    {
        const UIFont font = this->font13();
        // Rounded up, since a whole-pixel size below the measured one would cut the arrow: an
        // advance of 12.3 takes 13.
        return {int(std::ceil(font.advance(arrow()))), int(std::ceil(font.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemedColor colors = DesignEnvironment::values(this).colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ControlPaint::textLine(painter, font13(), rect(), arrow(),
                               colors(RailInkSurface::quietInkToken(RailInkSurface::of(this))), true);
    }

private:
    static QString arrow() { return QStringLiteral("→"); }
    UIFont font13() const { return TextScale::appFont(13, Tokens::FontWeight::regular, false, m_store); }

    DefaultsStore& m_store;
};

// Copies the shared option list into the type the segmented control takes, keeping its order.
QList<RailOption<NamingRule::Style>> styleOptions()
{
    QList<RailOption<NamingRule::Style>> options;
    for (const RenameBarOption& option : RenameBars::options())
        options.append({option.style, option.label, option.tip});
    return options;
}

}

// preview and onApply may be empty; both are tested before they are called.
RenameBar::RenameBar(qint64 count, QStringList sourceNames, Preview preview, Apply onApply,
                     NamingRule::Style initialStyle, QString initialAffix, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_count(count), m_sourceNames(std::move(sourceNames)), m_preview(std::move(preview)),
      m_onApply(std::move(onApply)), m_state(initialStyle, std::move(initialAffix))
{
    setObjectName(QStringLiteral("renameBar"));
    RailInkSurface::set(this, QString::fromLatin1(RenameBars::surface));
    // The state's constructor only stores the host's style and affix. This copies them into the
    // current values before the controls below are built to read them.
    m_state.reset();

    m_styleControl = new RailSegmented<NamingRule::Style>(
        QStringLiteral("Rename"), styleOptions(),
        {[this] { return m_state.style(); }, [this](const NamingRule::Style& style) { switchStyle(style); }}, true,
        QStringLiteral("canvas"), true, store, this);

    m_affixField = new AffixField(
        RailBinding<QString>{[this] { return m_state.affix(); },
                             [this](const QString& affix) {
                                 // The state takes the new affix first, because refresh builds the
                                 // preview's rule from it.
                                 m_state.setAffix(affix);
                                 refresh();
                             }},
        std::nullopt, std::nullopt, m_count, std::nullopt, store, this);
    // Has no binding where the affix field has one, so nothing in it can reach m_state; it is also
    // left out of the Return connections below.
    m_unchangedField = new AffixField(std::nullopt, std::nullopt, std::nullopt, m_count, std::nullopt, store, this);

    m_findReplace = new QWidget(this);
    // Stores the text without a refresh: the find and replace style shows no example, so there is
    // nothing to ask the preview for.
    m_findField = new RailField(QStringLiteral("Find"), QStringLiteral("IMG_"),
                                {[this] { return m_state.find(); }, [this](const QString& find) { m_state.setFind(find); }},
                                RenameBars::fieldWidth, store, m_findReplace);
    m_replaceField = new RailField(
        QStringLiteral("Replace with"), QStringLiteral("shoot-"),
        {[this] { return m_state.replacement(); }, [this](const QString& text) { m_state.setReplacement(text); }},
        RenameBars::fieldWidth, store, m_findReplace);
    auto* findRow = new QHBoxLayout(m_findReplace);
    findRow->setContentsMargins(0, 0, 0, 0);
    findRow->setSpacing(int(RenameBars::spacing));
    findRow->addWidget(m_findField);
    findRow->addWidget(new RenameArrow(store, m_findReplace));
    findRow->addWidget(m_replaceField);
    m_findReplace->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_button = new RailGhostButton(RenameBars::buttonTitle(m_count), [this] { apply(); }, store, this);
    Tip::attach(m_button, TipContent::exempt(QString::fromLatin1(RenameBars::buttonExemption)), store);

    for (QLineEdit* editor : {m_affixField->editor(), m_findField->editor(), m_replaceField->editor()})
        connect(editor, &QLineEdit::returnPressed, this, &RenameBar::apply);

    auto* row = new QHBoxLayout(this);
    const int px = int(RenameBars::paddingX), py = int(RenameBars::paddingY);
    row->setContentsMargins(px, py, px, py);
    row->setSpacing(int(RenameBars::spacing));
    // The affix field, the unchanged field and the find and replace box share this row. refresh
    // shows the one that suits the style, and the layout gives hidden widgets no room.
    row->addWidget(m_styleControl, 0, Qt::AlignVCenter);
    row->addWidget(m_affixField, 1, Qt::AlignVCenter);
    row->addWidget(m_unchangedField, 1, Qt::AlignVCenter);
    row->addWidget(m_findReplace, 0, Qt::AlignVCenter);
    // Takes up the spare width in the find and replace style, whose box has no stretch factor, so
    // the button stays at the right end.
    row->addSpacerItem(new QSpacerItem(int(RenameBars::spacing), 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Until this runs none of the three field groups is hidden and the button has no spoken name.
    refresh();
}

// Style and typed texts stay as they are. Both members are replaced before refresh, so the example
// and the count come from the same set of pictures.
void RenameBar::setPictures(qint64 count, QStringList sourceNames)
{
    m_count = count;
    m_sourceNames = std::move(sourceNames);
    refresh();
}

// Works from m_state alone, so it can be called at any time after construction and gives the same
// display when nothing has changed.
void RenameBar::refresh()
{
    const NamingRule::Style style = m_state.style();
    const bool affixStyle = style == NamingRule::Style::suffix || style == NamingRule::Style::prefix;
    m_affixField->setVisible(affixStyle);
    m_unchangedField->setVisible(style == NamingRule::Style::original);
    m_findReplace->setVisible(style == NamingRule::Style::findReplace);

    // The preview is asked only where its answer is shown.
    const QStringList names = affixStyle && m_preview ? m_preview(m_state.rule()) : QStringList();
    // names is empty for the original and the find and replace styles, and also when the host gave
    // no preview; the example then has no result.
    const RenameBars::Example example = RenameBars::example(style, m_sourceNames, names);
    if (affixStyle) {
        m_affixField->setExample(example.source, example.result, m_count, std::nullopt);
        // A style switch or a reset changes the affix in m_state without any typing, so the field
        // is told here.
        m_affixField->textDidChange();
    } else if (style == NamingRule::Style::original) {
        m_unchangedField->setExample(example.source, std::nullopt, m_count, example.note);
    } else {
        m_findField->textDidChange();
        m_replaceField->textDidChange();
    }
    m_button->setText(RenameBars::buttonTitle(m_count));
    m_button->setAccessibleName(RenameBars::buttonSpokenName(m_count));
    // The title's width changes between "Rename file" and "Rename files", so the row has to be
    // laid out again.
    m_button->updateGeometry();
    // The style may have been changed by a reset or by a caller of switchStyle rather than by a
    // click on the control, which then needs a repaint to show it.
    m_styleControl->update();
}

void RenameBar::switchStyle(NamingRule::Style style)
{
    m_state.switchStyle(style);
    refresh();
}

// Reached from the button and from Return alike. The rule is built at the moment of the call, so
// it holds the latest texts.
void RenameBar::apply()
{
    if (m_onApply)
        m_onApply(m_state.rule());
}

void RenameBar::reset()
{
    m_state.reset();
    refresh();
}

// Any show that does not come from the window system discards an affix typed earlier: "-small"
// goes back to the host's affix once the bar is hidden and shown again.
void RenameBar::showEvent(QShowEvent* event)
{
    // Coming back from a minimised window is not a new appearance.
    if (!event->spontaneous())
        reset();
    QWidget::showEvent(event);
}

void RenameBar::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fills with the same token the constructor gave RailInkSurface; change both together, or the
    // ink of the controls no longer suits the card.
    ControlPaint::fillRounded(painter, rect(), RenameBars::radius, colors(QString::fromLatin1(RenameBars::surface)));
}

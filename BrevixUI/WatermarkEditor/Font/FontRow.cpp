/*
 * Binds one stored font name to a family list and a face list. FontRowPlan turns the stored name
 * into titles, selections and the missing-font note, and refresh() copies that plan into the
 * widgets. A pick goes the other way: a plan function turns the title into a font name, write()
 * stores it and then refreshes. Highlighting takes a similar path but ends in the preview
 * callback, leaving the stored name and the plan alone.
 */
#include "BrevixUI/WatermarkEditor/Font/FontRow.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/RailControls/OneLineText.h"
#include "BrevixUI/WatermarkEditor/Font/HighlightingPopUp.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

FontRow::FontRow(RailBinding<QString> font, std::optional<QString> appFaceName, Preview onPreview, DefaultsStore& store,
                 FontCatalogue catalogue, QWidget* parent)
    : QWidget(parent), m_font(std::move(font)), m_appFaceName(std::move(appFaceName)), m_onPreview(std::move(onPreview)),
      m_catalogue(std::move(catalogue))
{
    DesignKit::requireMainThread("FontRow");
    m_family = new HighlightingPopUp(
        QStringLiteral("Font"), [this](const QString& family) { write(FontRowPlan::familyPicked(family, m_catalogue)); },
        [this](const std::optional<QString>& family) { preview(FontRowPlan::familyHighlighted(family, m_catalogue)); },
        store, this);
    m_face = new HighlightingPopUp(
        QStringLiteral("Face"), [this](const QString& label) { write(m_plan.facePicked(label)); },
        [this](const std::optional<QString>& label) { preview(m_plan.faceHighlighted(label)); }, store, this);
    // The face's column grows with the text, so its longest face name fits at every text size.
    const auto fitFace = [this, &store] {
        m_face->setFixedWidth(int(std::ceil(faceWidth * TextScale::factor(store))));
    };
    fitFace();
    TextScale::follow(m_face, store, fitFace);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("editor.watermark.fontMissing"));
    m_note->setTextFormat(Qt::PlainText);
    // One line: a long name is cut at the row's edge rather than widening the panel.
    m_note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AppFont::apply(m_note, noteSize, store);
    ControlEnvironment::follow(m_note, [this](const EnvironmentValues& env) {
        QPalette palette = m_note->palette();
        palette.setColor(QPalette::WindowText, env.colors()(QStringLiteral("text3")));
        m_note->setPalette(palette);
    });

    auto* pops = new QHBoxLayout;
    pops->setContentsMargins(0, 0, 0, 0);
    pops->setSpacing(spacing);
    pops->addWidget(m_family, 1);
    pops->addWidget(m_face, 0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(noteSpacing);
    column->addLayout(pops);
    column->addWidget(m_note);
    // Comes last because it writes to both pop-ups and the note, which have to exist by then.
    refresh();
}

void FontRow::refresh()
{
    // A binding without a getter is treated as an empty name.
    m_plan = FontRowPlan::make(m_font.get ? m_font.get() : QString(), m_appFaceName, m_catalogue);
    m_family->setTitles(m_plan.familyTitles, m_plan.familySelected);
    m_face->setTitles(m_plan.faceTitles, m_plan.faceSelected);
    m_face->setEnabled(m_plan.faceEnabled);
    m_note->setVisible(m_plan.missingNote.has_value());
    // The missing font's name is text from outside, so control characters are taken out to keep
    // the note on one line.
    m_note->setText(OneLineText::withoutControls(m_plan.missingNote.value_or(QString()), OneLineText::Breaks::space));
}

void FontRow::write(const std::optional<QString>& name)
{
    // Without a resolved name or a setter nothing is stored, but the refresh still runs and sets
    // both pop-ups back to the stored font.
    if (name && m_font.set)
        m_font.set(*name);
    refresh();
}

void FontRow::preview(const std::optional<QString>& name)
{
    // An empty optional is passed on too, since that is how the callback learns that no face is
    // highlighted any more.
    if (m_onPreview)
        m_onPreview(name);
}

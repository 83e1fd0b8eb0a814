/*
 * Builds the button row and the problem line below it, and paints the panel and the rule behind
 * them. The constructor makes every widget once; after that setProblem and setSaveEnabled are what
 * change the footer. Clicks are not connected here: the getters hand the buttons out, and their
 * object names let them be found from outside.
 */
#include "BrevixUI/PresetEditor/PresetEditorFooter.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/PresetEditor/PresetText.h"
#include "BrevixUI/QueueRow/SingleLine.h"
#include "BrevixUI/RailControls/FilledButton.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Attaches the reason for having no hover label and returns the button with its own type, so the
// call can wrap the creation of either button class and still fit its member.
template <typename Button>
Button* exempt(Button* button, const char* exemption, DefaultsStore& store)
{
    Tip::attach(button, TipContent::exempt(QString::fromLatin1(exemption)), store);
    return button;
}

RailGhostButton* makeButton(const QString& title, const char* exemption, DefaultsStore& store, QWidget* parent)
{
    return exempt(new RailGhostButton(title, {}, store, parent), exemption, store);
}

}

PresetEditorFooter::PresetEditorFooter(DefaultsStore& store, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // The top margin keeps the row below the rule, which paintEvent draws along the top edge of
    // this widget and not as a child of its own.
    layout->setContentsMargins(0, ruleHeight, 0, 0);
    layout->setSpacing(0);

    m_row = new QWidget(this);
    m_row->setFixedHeight(rowHeight);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(sidePadding, 0, sidePadding, 0);
    row->setSpacing(buttonSpacing);
    m_duplicate = makeButton(duplicateTitle, "the button is the verb and the window is the object", store, m_row);
    m_export = makeButton(exportTitle, "the control shows its word", store, m_row);
    m_import = makeButton(importTitle, "the control shows its word", store, m_row);
    m_cancel = makeButton(cancelTitle, "Cancel is Cancel", store, m_row);
    m_save = exempt(new FilledButton(saveTitle, {}, store,
                                     [](const EnvironmentValues&) { return BrevixTokens::successGreen(); }, m_row),
                    "the button says exactly what it does", store);
    m_save->setObjectName(QStringLiteral("savePreset"));
    // Named, so that the keys find Import again once the file it opened has been read.
    m_duplicate->setObjectName(QStringLiteral("duplicatePreset"));
    m_export->setObjectName(QStringLiteral("exportPreset"));
    m_import->setObjectName(QStringLiteral("importPreset"));
    m_cancel->setObjectName(QStringLiteral("cancelPreset"));
    row->addWidget(m_duplicate, 0, Qt::AlignVCenter);
    row->addWidget(m_export, 0, Qt::AlignVCenter);
    row->addWidget(m_import, 0, Qt::AlignVCenter);
    // Takes up the spare width, which holds the first three buttons to the left and Cancel and
    // Save to the right.
    row->addStretch(1);
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);
    row->addWidget(m_save, 0, Qt::AlignVCenter);
    layout->addWidget(m_row);

    m_problemBox = new QWidget(this);
    auto* problemLayout = new QVBoxLayout(m_problemBox);
    problemLayout->setContentsMargins(sidePadding, 0, sidePadding, problemBelow);
    m_problem = new PresetText(QString(), {13, 18, Tokens::FontWeight::regular, QStringLiteral("dangerInk"), problemMaxLines},
                               store, m_problemBox);
    m_problem->setObjectName(QStringLiteral("presetProblem"));
    problemLayout->addWidget(m_problem);
    // A layout gives a hidden widget no room, so without a problem the footer needs 1 + 64 = 65;
    // showing the box adds the text's height and the 12 below it.
    m_problemBox->hide();
    layout->addWidget(m_problemBox);
}

void PresetEditorFooter::setProblem(const std::optional<QString>& problem)
{
    // The reason may quote a file name from outside: it stays one plain line of words.
    m_problem->setText(problem ? singleLine(*problem) : QString());
    // Presence decides, not the words: a problem with an empty text still shows the box, and none
    // hides it.
    m_problemBox->setVisible(problem.has_value());
}

void PresetEditorFooter::setSaveEnabled(bool enabled)
{
    m_save->setEnabled(enabled);
}

void PresetEditorFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    // The panel covers the whole widget, so it has to be filled first; in the other order it would
    // paint over the rule.
    painter.fillRect(rect(), colours(QStringLiteral("panel")));
    painter.fillRect(QRect(0, 0, width(), ruleHeight), colours(QStringLiteral("borderStrong")));
}

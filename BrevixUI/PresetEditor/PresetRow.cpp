/*
 * Builds a form row once, in its constructor, from nested layouts: an outer column holds the gap
 * above, and a body centres the texts and the control side by side. After that the layouts do the
 * sizing, asking the two text blocks how high they are at the width they get.
 */
#include "BrevixUI/PresetEditor/PresetRow.h"

#include "BrevixUI/PresetEditor/PresetText.h"
#include "BrevixUI/Pointer/Tip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PresetRow::PresetRow(const QString& label, const QString& detail, QWidget* control, DefaultsStore& store,
                     QWidget* parent)
    : QWidget(parent), m_control(control)
{
    auto* outer = new QVBoxLayout(this);
    // The gap lies outside the body, so it adds to the minimum height: a row is at least 12 + 32 =
    // 44 high.
    outer->setContentsMargins(0, topGap, 0, 0);
    outer->setSpacing(0);

    auto* body = new QWidget(this);
    body->setMinimumHeight(minimumHeight);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);

    auto* texts = new QWidget(body);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_label = new PresetText(label, {13, 18, Tokens::FontWeight::regular, QStringLiteral("text1"), std::nullopt}, store, texts);
    m_detail = new PresetText(detail, {11, 14, Tokens::FontWeight::regular, QStringLiteral("text2"), std::nullopt}, store, texts);
    column->addWidget(m_label);
    column->addWidget(m_detail);
    // The texts take what the control leaves: the space between them collapses first, and a long
    // explanation wraps instead of pushing the control out.
    row->addWidget(texts, 1, Qt::AlignVCenter);
    // A null control is allowed: the row then holds only its texts.
    if (m_control) {
        m_control->setParent(body);
        row->addWidget(m_control, 0, Qt::AlignVCenter);
        Tip::attach(m_control, TipContent::exempt(QString::fromLatin1(exemption)), store);
    }
    outer->addWidget(body);
}

/*
 * Shows a verdict as a filled dot, with its colour and spoken label taken from two static
 * mappings. The accessible name is set at construction and again by setVerdict, so it stays in
 * step with the dot. Over media a wider backdrop lies beneath, painted by the host with
 * paintBackdrop, so a change of verdict repaints part of the parent as well.
 */
#include "BrevixUI/PictureMarks/DiagnosisPip.h"

#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

DiagnosisPip::DiagnosisPip(Diagnosis::Verdict verdict, bool onMedia, QWidget* parent)
    : QWidget(parent), m_verdict(verdict), m_onMedia(onMedia)
{
    setFixedSize(int(dotSize), int(dotSize));
    setAccessibleName(spokenLabel(verdict));
}

void DiagnosisPip::setVerdict(Diagnosis::Verdict verdict)
{
    if (verdict == m_verdict)
        return;
    m_verdict = verdict;
    setAccessibleName(spokenLabel(verdict));
    update();
    // The backdrop reaches past the pip's own rectangle, so updating the pip alone would leave the
    // old tint around it.
    if (m_onMedia && parentWidget())
        parentWidget()->update(geometry().adjusted(-6, -6, 6, 6)); // the backdrop the host paints
}

QColor DiagnosisPip::colour(Diagnosis::Verdict verdict, const ThemedColor& colours)
{
    switch (verdict) {
    case Diagnosis::Verdict::win:
        return colours.brand();
    case Diagnosis::Verdict::none:
        return colours("warning");
    case Diagnosis::Verdict::fail:
        return colours("danger");
    }
    // Reached by a value outside the enumerators, which gets the failure colour; spokenLabel
    // returns an empty string for it.
    return colours("danger");
}

QString DiagnosisPip::spokenLabel(Diagnosis::Verdict verdict)
{
    switch (verdict) {
    case Diagnosis::Verdict::win:
        return QStringLiteral("Savings available");
    case Diagnosis::Verdict::none:
        return QStringLiteral("Already optimal");
    case Diagnosis::Verdict::fail:
        return QStringLiteral("Could not be read");
    }
    return {};
}

void DiagnosisPip::paintBackdrop(QPainter& painter, QPointF centre, Diagnosis::Verdict verdict,
                                 const ThemedColor& colours)
{
    // The painter belongs to the caller, so its pen, brush and hints are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours("onMedia"));
    painter.drawEllipse(centre, backdropSize / 2, backdropSize / 2);
    QColor tint = colour(verdict, colours);
    // Scales the colour's own alpha instead of replacing it: 0.8 becomes 0.36.
    tint.setAlphaF(tint.alphaF() * 0.45f);
    painter.setBrush(tint);
    painter.drawEllipse(centre, 8, 8);
    painter.restore();
}

void DiagnosisPip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(m_verdict, DesignEnvironment::values(this).colors()));
    painter.drawEllipse(QRectF(0, 0, dotSize, dotSize));
}

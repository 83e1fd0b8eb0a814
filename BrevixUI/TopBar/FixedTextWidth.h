// One fixed text's width in a font, measured again only when the font changes: the strip places
// its parts after every snapshot of a running batch, and shaping the same words each time shows.
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QFont>
#include <QString>

#include <optional>
#include <utility>

class FixedTextWidth {
public:
    using Measure = double (UIFont::*)(const QString&) const;

    FixedTextWidth(QString text, Measure measure) : m_text(std::move(text)), m_measure(measure) {}

    double in(const UIFont& font) const
    {
        if (!m_measured || m_measured->font != font.loadedFont() || m_measured->magnification != font.magnification())
            m_measured = Measured{font.loadedFont(), font.magnification(), (font.*m_measure)(m_text)};
        return m_measured->width;
    }

private:
    struct Measured
    {
        QFont font;
        int magnification = 1;
        double width = 0;
    };

    QString m_text;
    Measure m_measure;
    mutable std::optional<Measured> m_measured;
};

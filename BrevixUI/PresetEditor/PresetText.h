// Words of the preset editor drawn as plain text (never read as markup: names come from preset
// files) in the interface font at a size that follows the text scale, in one theme colour,
// wrapping onto as many lines as they need, or onto at most `maxLines` with the last one
// shortened with "…". An empty text still takes one line.
#pragma once

#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Tokens/TokenTypes.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class DefaultsStore;

class PresetText : public QWidget {
    Q_OBJECT

public:
    struct Style
    {
        double size = 13;       // points at 100 %
        double lineHeight = 18; // the text style's line, at 100 %
        Tokens::FontWeight weight = Tokens::FontWeight::regular;
        QString token = QStringLiteral("text1");
        std::optional<int> maxLines;
    };

    PresetText(const QString& text, Style style, DefaultsStore& store, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const Style& style() const { return m_style; }
    UIFont font() const;

    // The lines shown at `width`: the text broken to that width, cut to `maxLines` with the last
    // kept line ending in "…" when something was cut.
    static QStringList linesFor(const UIFont& font, const QString& text, double width, std::optional<int> maxLines);
    QStringList lines(double width) const { return linesFor(font(), m_text, width, m_style.maxLines); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // One line's height at the current text scale.
    double lineHeight() const;
    // A text style's line height at the scale `font` was made for (the style's size at 100 %).
    static double scaledLine(const UIFont& font, double size, double lineHeight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:

    QString m_text;
    Style m_style;
    DefaultsStore& m_store;
};

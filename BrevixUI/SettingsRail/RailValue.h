// The read-out a labelled row shows at its trailing end: the value (15 pt medium, equal-width
// digits, "text1") and, when there is one, "· " and a quiet note (15 pt regular), 4 apart on one
// line. When the line is wider than its room, the note goes first; when the value alone is still
// wider, the value is drawn smaller, down to half its size, and only then shortened with "…"; it
// never takes a second line itself (its row gives it one when the row's name leaves no room).
// Words are the owner's, drawn as plain text.
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QWidget>

#include <optional>

class DefaultsStore;

struct RailValuePlan
{
    static constexpr double valueSize = 15;
    static constexpr double spacing = 4;
    static constexpr double smallestScale = 0.5;

    double scale = 1;   // of the fonts and the spacing, 0.5 ... 1
    QString text;       // as drawn, shortened when even half size does not fit
    QString note;       // "· " and the note as drawn; empty without a note
    double textWidth = 0;
    double noteX = 0;   // where the note starts
    double width = 0;   // the line's width as drawn
};

// The line for `width` points of room with fonts at their full (text-scaled) size.
RailValuePlan planRailValue(const UIFont& valueFont, const UIFont& noteFont, const QString& text,
                            const std::optional<QString>& note, double width);

class RailValue : public QWidget {
    Q_OBJECT

public:
    RailValue(const QString& text, std::optional<QString> note, DefaultsStore& store, QWidget* parent = nullptr);

    void setValue(const QString& text, std::optional<QString> note);
    const QString& text() const { return m_text; }
    const std::optional<QString>& note() const { return m_note; }
    RailValuePlan plan() const;
    UIFont valueFont(double scale = 1) const;
    UIFont noteFont(double scale = 1) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    std::optional<QString> m_note;
    DefaultsStore& m_store;
};

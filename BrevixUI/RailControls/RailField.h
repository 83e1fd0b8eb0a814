// The one-line text field of every settings surface: a frameless line edit inside a painted
// field 30 high, or the text's line with 3 to spare above and below when larger text needs more
// ("fieldSurface" in a rounded rectangle of radius 8, a 1-point "fieldBorder" line
// inside it), 8 of padding each side, text in "text1" at 13 points (scaled by the text scale)
// with digits of equal width. It draws no label: the placeholder is an example value and the
// name is only spoken. Hover and focus change nothing in its look. An optional fixed width
// includes the padding and the border; without one the field takes the width it is offered.
//
// Every keystroke is written into the owner's binding at once, and a paste keeps one line
// (OneLineText). The owner says when its text changed (textDidChange); the field then shows it,
// unless it already shows exactly that text, so the user's own typing is never echoed back.
// Return, focus in and focus out report nothing: an owner that reacts to Return listens to the
// editor's returnPressed. Main thread.
#pragma once

#include "BrevixUI/SettingsRail/RailBinding.h"

#include <QWidget>

#include <optional>

class DefaultsStore;
class QLineEdit;

class RailField : public QWidget {
    Q_OBJECT

public:
    static constexpr double fieldHeight = 30; // at least
    static constexpr double padding = 8;
    static constexpr double radius = 8;
    static constexpr double borderWidth = 1;
    static constexpr double textSize = 13; // at 100 %, regular, equal-width digits
    static constexpr const char* exemption = "the placeholder is an example, sitting in the field";

    RailField(const QString& name, const QString& placeholder, RailBinding<QString> text, std::optional<double> width,
              DefaultsStore& store, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    std::optional<double> fixedWidth() const { return m_width; }
    QLineEdit* editor() const { return m_editor; }

    // The owner's text changed: shown unless the field shows it already.
    void textDidChange();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void edited();
    void placeEditor();
    int heightForText() const;

    QString m_name;
    DefaultsStore& m_store;
    RailBinding<QString> m_text;
    std::optional<double> m_width;
    QLineEdit* m_editor;
};

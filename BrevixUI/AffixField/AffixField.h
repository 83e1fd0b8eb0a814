// The box in which the user types the text naming adds to file names, beside a live example of
// its effect: one picture's current name, an arrow, the name it will get, and at the far end the
// number of files concerned (AffixFieldPlan). The caller computes the names and owns the typed
// text; without a text binding the box is read-only and has no field. The field has no title and
// no placeholder, is spoken "Text to add", writes every keystroke into the binding at once and
// keeps one line. Offered more than 760, the box stays 760 wide at the leading edge; beside
// other views it is given its width first. Main thread.
#pragma once

#include "BrevixUI/AffixField/AffixFieldPlan.h"
#include "BrevixUI/SettingsRail/RailBinding.h"

#include <QWidget>

#include <optional>

class DefaultsStore;
class QLineEdit;

class AffixField : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* fieldExemption = "the example beside it shows what the text does";

    AffixField(std::optional<RailBinding<QString>> text, std::optional<QString> source, std::optional<QString> result,
               qint64 count, std::optional<QString> note, DefaultsStore& store, QWidget* parent = nullptr);

    // The caller's new example.
    void setExample(std::optional<QString> source, std::optional<QString> result, qint64 count,
                    std::optional<QString> note);
    // The caller's text changed: shown unless the field shows it already.
    void textDidChange();

    QLineEdit* editor() const { return m_editor; }
    AffixFieldPlan plan() const { return planFor(width()); }
    AffixFieldPlan planFor(double width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AffixFieldFonts fonts() const;
    void placeEditor();

    std::optional<RailBinding<QString>> m_text;
    std::optional<QString> m_source;
    std::optional<QString> m_result;
    qint64 m_count;
    std::optional<QString> m_note;
    DefaultsStore& m_store;
    QLineEdit* m_editor = nullptr;
};

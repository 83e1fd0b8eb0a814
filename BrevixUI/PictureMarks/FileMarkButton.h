#pragma once
// The status icon at the end of a list row: the mark's symbol at 15 pt (following the text size)
// in its colour, centred in a hit box of at least 20 pt. A click opens the mark's panel below it
// (FileMarkPanel) and another click closes it; the panel's remedy closes the panel, then runs.

#include "BrevixUI/PictureMarks/FileMark.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>
#include <optional>

class DefaultsStore;
class FileMarkPanel;

class FileMarkButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double symbolSize = 15;
    static constexpr int minimumHitBox = 20;
    static constexpr int panelGap = 4;

    FileMarkButton(DefaultsStore& defaults, const FileMark& mark, const std::optional<QString>& remedyLabel = {},
                   std::function<void()> onRemedy = {}, QWidget* parent = nullptr);

    const FileMark& mark() const { return m_mark; }
    bool isShowing() const;
    FileMarkPanel* panel() const { return m_panel; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void toggle();
    double symbolPixels() const; // 15 pt scaled by the text size

    DefaultsStore& m_defaults;
    FileMark m_mark;
    std::optional<QString> m_remedyLabel;
    std::function<void()> m_onRemedy;
    QPointer<FileMarkPanel> m_panel;
};

namespace FileMarkSymbol {
// The mark's circle symbol, filled with `colour`, its sign cut out, in `box`.
void paint(QPainter& painter, const QRectF& box, FileMark::Kind kind, const QColor& colour);
}

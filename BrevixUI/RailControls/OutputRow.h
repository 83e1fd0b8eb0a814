// One extra output in a list of outputs: an include box, the output's name over a one-line
// summary of its format and size, and its file-name ending in a pill. A click anywhere else on
// the row (or Return or Space while it has focus, or the spoken default action) selects it; the
// pointer over the row shows a small remove button; the context menu (also the Menu key or
// Shift+F10) moves or removes it. An output that is off has its content drawn at 0.45, while the
// selection fill and the remove button keep full strength.
//
// The row draws what it is given and reports through the actions it is given; an action not
// given leaves its control and menu item out. The rail's Outputs group and the preset editor both
// list outputs with it. The selection fill reaches 6 past the content on each side, and the
// remove button sits 4 past the trailing edge and 2 above the top, both inside the widget.
// Main thread.
#pragma once

#include "BrevixCore/Settings/OutputSpec.h"

#include <QAbstractButton>

#include <functional>

class DefaultsStore;
class QMenu;
class OutputIncludeBox;
class OutputRemoveButton;

class OutputRow : public QAbstractButton {
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> onSelect;
        std::function<void()> onToggle;
        std::function<void()> onDelete;   // none: no removal offered
        std::function<void()> onMoveUp;   // none: no "Move up"
        std::function<void()> onMoveDown; // none: no "Move down"
    };

    static constexpr int spacing = 8;
    static constexpr int verticalPadding = 6;
    static constexpr int fillOverhang = 6;
    static constexpr int radius = 8;
    static constexpr int pillSidePadding = 6;
    static constexpr int pillVerticalPadding = 2;
    static constexpr int boxSide = 16; // at 100 %; the box grows with the words beside it
    static constexpr int removeSide = 16;  // at 100 %, around its 8-point mark; both grow with the text
    static constexpr int removeGlyph = 8;
    static constexpr int removeShiftRight = 4;
    static constexpr int removeShiftUp = 2;
    static constexpr double nameSize = 15;
    static constexpr double summarySize = 11;
    static constexpr double offOpacity = 0.45;
    static constexpr const char* glyphExemption
        = "a universal glyph a professional reads at a glance (owner, 2026-09-16)";

    OutputRow(const OutputSpec& output, bool isSelected, Actions actions, DefaultsStore& store,
              QWidget* parent = nullptr);

    // A new value from the owner, redrawn; the hover state stays.
    void setState(const OutputSpec& output, bool isSelected, Actions actions);

    // The include box's side at a text size in per cent: 16 at 100 %, grown with the name and the
    // summary beside it (32 at 200 %).
    static double boxSideAt(double percent);
    double boxSideNow() const;
    // The remove button's circle and its mark: 16 around 8 at 100 %, 24 around 16 at 200 %.
    static double removeSideAt(double percent);
    static double removeGlyphAt(double percent);

    // "Web, JPEG 75 · 2048 px, ending -web": the whole row spoken as one button.
    static QString spokenLabel(const OutputSpec& output);

    const OutputSpec& output() const { return m_output; }
    bool isSelected() const { return m_selected; }
    bool isHovering() const { return m_hovering; }
    // Follows the pointer as an enter or leave event would (tests and proofs use it too).
    void setHovering(bool hovering);

    OutputIncludeBox* includeBox() const { return m_box; }
    OutputRemoveButton* removeButton() const { return m_remove; }

    // The row's menu as the context menu shows it; the caller owns it. None without items.
    QMenu* makeMenu();

    // Where the parts go, in the row's coordinates.
    QRectF fillRect() const;
    QRectF contentRect() const;
    QRectF pillRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply();
    void place();
    void run(const std::function<void()>& action);
    double contentHeight() const;

    OutputSpec m_output;
    bool m_selected = false;
    Actions m_actions;
    DefaultsStore& m_store;
    bool m_hovering = false;
    OutputIncludeBox* m_box;
    OutputRemoveButton* m_remove;
};

// The include box: a ticked green square while the output is on, an empty square otherwise.
// Spoken "Include <name>", checked while on. A click only reports: the owner's new value shows.
class OutputIncludeBox : public QAbstractButton {
    Q_OBJECT

public:
    explicit OutputIncludeBox(QWidget* parent);
    void setDimmed(bool dimmed);
    // The square the row gives it, at the text size.
    void setSide(int side);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_dimmed = false;
    int m_side = OutputRow::boxSide;
};

// The round red remove button shown over the row's top trailing corner under the pointer.
class OutputRemoveButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit OutputRemoveButton(QWidget* parent);
    // The circle's side and its mark's at the text size, as the row gives them.
    void setSides(int side, double glyph);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_side = OutputRow::removeSide;
    double m_glyph = OutputRow::removeGlyph;
};

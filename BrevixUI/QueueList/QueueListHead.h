// The head over the list's rows: the totals line, then the headings row lined up with the rows'
// columns (the select-all box, room for the thumbnail, NAME, ORIGINAL, COMPRESSED, SAVED and
// STATUS) over a hairline. It holds no model: it shows the values it is given and reports the
// box and the headings through its two actions; an absent action turns its control off.
#pragma once

#include "BrevixUI/QueueList/QueueListHeadPlan.h"
#include "BrevixUI/QueueRow/QueueRowParts.h"
#include "BrevixUI/QueueRow/QueueRowPlan.h"
#include "DesignKit/Look/UIFont.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class DefaultsStore;

struct QueueListHeadValues
{
    BatchSnapshot snapshot;
    std::optional<bool> allSelected;
    RowDensity density = RowDensity::compact;
    SortKey sortKey = SortKey::added;
    bool sortReversed = false;
    // The list's widest figures, so the head's columns give the name room as the rows' do.
    std::optional<QueueRowFigures> listFigures;

    bool operator==(const QueueListHeadValues&) const = default;
};

struct QueueListHeadActions
{
    std::function<void()> onToggleAll;
    std::function<void(SortKey)> onSort;
};

// A heading or the select-all box as a button: the head paints it, the button takes the click,
// the key and the spoken words. It is reached with Tab; the focus a window hands out when it is
// activated with nothing focused is refused (else Space and Return, which a focused button keeps,
// would tick or sort instead of reaching the window), while a button that had the focus when its
// window went inactive gets it back.
class QueueListHeadButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit QueueListHeadButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_focusedWhenDeactivated = false;
};

class QueueListHead : public QWidget {
    Q_OBJECT

public:
    // The spoken hint of a heading, and why the box and the headings carry no hover label.
    static QString sortHint() { return QStringLiteral("Sorts the pictures by this column"); }
    static QString selectAllExemption() { return RowTickBox::exemption(); } // the rows' boxes say the same
    static QString headingExemption() { return QStringLiteral("the heading's own word names it, and the arrow says it sorts"); }

    QueueListHead(DefaultsStore& store, QWidget* parent = nullptr);

    void setValues(const QueueListHeadValues& values);
    void setActions(QueueListHeadActions actions);
    QueueListHeadPlan plan() const;
    // The headings row: 26 at 100 %, taller at larger text sizes.
    double headingsHeight() const;

    // The button of a heading (hidden without onSort) and the box (hidden without one).
    QueueListHeadButton* headingButton(SortKey key) const;
    QueueListHeadButton* selectAllButton() const { return m_selectAll; }
    // The see-through child over the name heading that carries its tag (the heading is painted).
    QWidget* nameProbe() const { return m_nameProbe; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    UIFont figureFont() const;
    UIFont summaryFont() const;
    UIFont headingFont() const;
    double totalsHeight() const;
    void refresh();

    DefaultsStore& m_store;
    QueueListHeadValues m_values;
    QueueListHeadActions m_actions;
    QueueListHeadButton* m_selectAll;
    QList<std::pair<SortKey, QueueListHeadButton*>> m_headings;
    QWidget* m_nameProbe;
};

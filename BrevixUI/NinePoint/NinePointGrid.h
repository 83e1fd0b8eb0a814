// A picker of one of nine spots of a picture: three rows of three cells, 20 × 20 squares or, given
// a cell height, cells that share the width offered. The chosen cell is lit in the accent's brand
// colour unless the owner turns lighting off; the others are "well" with a 1 pt "border" inside
// their edge. Every cell is a button of its own: focusable (Space presses it), a pointing hand
// over it, its words as hover tip and accessible name, and the identifier
// "<identifier>.<key>". A press writes its value into the owner's binding, also when it already
// is the value; clamping, undo and side effects are the owner's. Main thread.
#pragma once

#include "BrevixUI/NinePoint/NinePoint.h"
#include "BrevixUI/SettingsRail/RailBinding.h"

#include <QAbstractButton>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <optional>

class DefaultsStore;

struct NinePointGridStyle
{
    static constexpr double squareSide = 20;

    std::optional<double> cellHeight; // none: 20 × 20 squares
    double gap = 2;
    double radius = 4;
    bool litSelection = true;
};

// One spot as the grid shows it, in reading order.
struct NinePointFace
{
    QString label;
    QString key;
};

namespace NinePointGridPlan {

// The grid's natural size: three squares and two gaps each way, or, with a cell height, the
// width offered and three cells and two gaps tall.
QSizeF size(const NinePointGridStyle& style, double offeredWidth);
// The nine cells in reading order for the width given, the rows centred in it.
QList<QRectF> cells(const NinePointGridStyle& style, double width);

}

class NinePointCell : public QAbstractButton {
    Q_OBJECT

public:
    NinePointCell(const NinePointFace& face, QWidget* parent);

    const NinePointFace& face() const { return m_face; }
    bool isLit() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NinePointFace m_face;
};

class NinePointGrid : public QWidget {
    Q_OBJECT

public:
    // Over the spots of a NinePoint enumeration; the selection is the owner's.
    template <NinePointValue T>
    static NinePointGrid* over(RailBinding<T> selection, const QString& identifier, const NinePointGridStyle& style,
                               DefaultsStore& store, QWidget* parent = nullptr)
    {
        QList<NinePointFace> faces;
        for (const auto& row : NinePoint<T>::rows())
            for (T value : row)
                faces.append({NinePoint<T>::label(value), NinePoint<T>::key(value)});
        RailBinding<int> index{[get = selection.get] { return int(get()); },
                               [set = selection.set](const int& i) { set(T(i)); }};
        return new NinePointGrid(faces, std::move(index), identifier, style, store, parent);
    }

    NinePointGrid(const QList<NinePointFace>& faces, RailBinding<int> selection, const QString& identifier,
                  const NinePointGridStyle& style, DefaultsStore& store, QWidget* parent = nullptr);

    const NinePointGridStyle& style() const { return m_style; }
    void setLitSelection(bool lit);
    // Which cell is chosen, in reading order; the owner's value read now.
    int selectedIndex() const { return m_selection.get(); }
    // The cells in reading order.
    const QList<NinePointCell*>& cells() const { return m_cells; }
    // The owner's value changed: the lit cell follows.
    void selectionDidChange();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_style.cellHeight.has_value(); }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class NinePointCell;
    void choose(int index);
    void place();

    RailBinding<int> m_selection;
    NinePointGridStyle m_style;
    QList<NinePointCell*> m_cells;
};

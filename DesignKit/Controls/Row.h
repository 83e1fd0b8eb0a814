// DKRow: a label with an optional detail line under it, and any widget pushed to the trailing
// edge on the label's first baseline. It draws no background and takes no input of its own; the
// trailing widget (owned by the row) keeps its behaviour.
//
// The trailing widget's baseline: its "firstBaseline" property when it has one (in px from its
// top); a label or button's text line centred in its height; otherwise a widget without text is
// centred on the label's line.
#pragma once

#include "DesignKit/Controls/RowPlan.h"

#include <QPointer>
#include <QWidget>

class DKRow : public QWidget {
    Q_OBJECT

public:
    explicit DKRow(const QString& label, std::optional<QString> detail = std::nullopt, QWidget* trailing = nullptr,
                   QWidget* parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    std::optional<QString> detail() const { return m_detail; }
    void setDetail(std::optional<QString> detail);
    QWidget* trailing() const { return m_trailing; }

    RowPlan plan() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::optional<RowTrailing> trailingGeometry() const;
    void placeTrailing();

    QString m_label;
    std::optional<QString> m_detail;
    QPointer<QWidget> m_trailing;
};

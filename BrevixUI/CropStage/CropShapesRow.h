// The crop stage's row of output shapes: one chip per output of the batch, in the model's order,
// on the bar surface with a faint white outline, tagged "crop.shapes" with the shapes' names.
// A chip reads its output's name, its size ("1080 × 1350" or "Auto") in digits of equal width and,
// when the picture keeps a crop of its own for that output, a small dot; the output being edited
// sits on the accent. Clicking a chip (the edited one too) hands its id to the owner. The chips
// are matched to the shapes by id and updated in place. Main thread.
#pragma once

#include "BrevixUI/CropStage/CropStageLayout.h"
#include "BrevixUI/SettingsRail/RailButtonBase.h"

#include <QList>
#include <QWidget>

#include <functional>

class DefaultsStore;

namespace CropShapes {

inline constexpr double chipSpacing = 6;   // between the name, the size and the dot; and between chips
inline constexpr double rowPadding = 4;
inline constexpr double chipInsetX = 8;
inline constexpr double chipInsetY = 4;
inline constexpr double textSize = 11;
inline constexpr double lineHeight = 14;
inline constexpr double dotSide = 4;
inline constexpr double outlineOpacity = 0.12;
inline constexpr const char* probeTag = "crop.shapes";

// "Frame the " + name + " output".
QString chipAccessibleName(const CropStage::Shape& shape);

}

class CropShapeChip : public RailButtonBase {
    Q_OBJECT

public:
    CropShapeChip(const CropStage::Shape& shape, std::function<void()> action, DefaultsStore& store,
                  QWidget* parent = nullptr);

    void setShape(const CropStage::Shape& shape);
    const CropStage::Shape& shape() const { return m_shape; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void textScaleDidChange() override;

private:
    QSizeF chipSize() const;

    CropStage::Shape m_shape;
};

class CropShapesRow : public QWidget {
    Q_OBJECT

public:
    explicit CropShapesRow(DefaultsStore& store, QWidget* parent = nullptr);

    // The shapes to show; the row itself shows only for two or more (the owner hides it otherwise).
    void setShapes(const QList<CropStage::Shape>& shapes);
    const QList<CropShapeChip*>& chips() const { return m_chips; }
    // A chip was clicked: its shape's id.
    std::function<void(const QString& id)> onSelectShape;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    DefaultsStore& m_store;
    QList<CropShapeChip*> m_chips;
};

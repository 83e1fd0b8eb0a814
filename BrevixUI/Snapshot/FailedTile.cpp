/*
 * Builds a tile from two child widgets placed by hand on each resize, without a layout.
 */
#include "BrevixUI/Snapshot/FailedTile.h"

#include "BrevixUI/Notices/FailBlock.h"
#include "BrevixUI/Snapshot/ProofPictures.h"
#include "BrevixUI/Snapshot/ProofStage.h"

namespace {

class FailedTileView : public QWidget
{
public:
    explicit FailedTileView(const ItemTrouble& trouble)
    {
        m_picture = Snapshotter::stretchedPicture(Snapshotter::stripedPicture(true)).release();
        m_picture->setParent(this);
        // Created after the picture, so it stacks above it. The empty handler leaves its actions
        // without effect.
        m_block = new FailBlock(trouble, [](Trouble::Action) {}, this);
    }

    QSize sizeHint() const override { return m_picture->sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        m_picture->setGeometry(rect());
        // A block taller than the tile is held to it: one asking for 140 in a tile of 100 gets 100
        // and starts at y 0.
        const int blockHeight = std::min(height(), m_block->heightForWidth(width()));
        m_block->setGeometry(0, height() - blockHeight, width(), blockHeight);
    }

private:
    QWidget* m_picture = nullptr;
    FailBlock* m_block = nullptr;
};

}

namespace Snapshotter {

std::unique_ptr<QWidget> failedTile(const ItemTrouble& trouble)
{
    return std::make_unique<FailedTileView>(trouble);
}

}

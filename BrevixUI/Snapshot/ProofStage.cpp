/*
 * Builds the fixed values and small container widgets from which scenes assemble a stage. The two
 * stacking functions take ownership of their parts and return one parent widget that owns both, so
 * the caller keeps only the result.
 */
#include "BrevixUI/Snapshot/ProofStage.h"

#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class StretchedPicture : public QWidget {
public:
    explicit StretchedPicture(QImage picture) : m_picture(std::move(picture)) {}

    // Pixels become points: an 800 x 600 picture at ratio 2 asks for 400 x 300. The lower bound of
    // 1 keeps a smaller ratio from enlarging the hint.
    QSize sizeHint() const override { return m_picture.size() / std::max<qreal>(m_picture.devicePixelRatio(), 1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), m_picture);
    }

private:
    QImage m_picture;
};

}

namespace Snapshotter {

PreviewZoom fitZoom()
{
    PreviewZoom zoom;
    zoom.mode = PreviewZoom::Mode::fit();
    zoom.lastScale = 1;
    zoom.offset = QSizeF(0, 0);
    return zoom;
}

Orientation identityOrientation()
{
    return Orientation::upright();
}

std::unique_ptr<QWidget> layered(std::unique_ptr<QWidget> under, std::unique_ptr<QWidget> over)
{
    auto stack = std::make_unique<QWidget>();
    auto* layout = new QStackedLayout(stack.get());
    layout->setStackingMode(QStackedLayout::StackAll);
    // The layout is installed on the stack, so adding a widget makes the stack its parent; that is
    // why the unique pointer can let go here.
    layout->addWidget(under.release());
    // Added last and raised: drawn after the one under it.
    QWidget* top = over.release();
    layout->addWidget(top);
    layout->setCurrentWidget(top);
    top->raise();
    return stack;
}

std::unique_ptr<QWidget> stackedVertically(std::unique_ptr<QWidget> top, std::unique_ptr<QWidget> bottom)
{
    auto stack = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(stack.get());
    // The style's default margins and spacing would otherwise leave gaps around and between the
    // two.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top.release());
    layout->addWidget(bottom.release());
    return stack;
}

std::unique_ptr<QWidget> stretchedPicture(QImage picture)
{
    return std::make_unique<StretchedPicture>(std::move(picture));
}

}

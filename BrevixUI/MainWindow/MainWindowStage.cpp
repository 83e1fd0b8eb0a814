#include "BrevixUI/MainWindow/MainWindowStage.h"

#include "BrevixUI/MainWindow/DropPayload.h"
#include "DesignKit/ViewPattern/ChildSlot.h"

#include <QDragEnterEvent>
#include <QDropEvent>

#include <algorithm>
#include <utility>

namespace {

QSize fitting(const QWidget* widget, const QSize& room)
{
    QSize size = widget->sizeHint().boundedTo(room);
    // A notice that wraps takes the height its lines need at the width it gets.
    if (widget->hasHeightForWidth())
        size.setHeight(std::min(widget->heightForWidth(size.width()), room.height()));
    return size.expandedTo(QSize(1, 1));
}

}

MainWindowStage::MainWindowStage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stage"));
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void MainWindowStage::replace(QPointer<QWidget>& slot, QWidget* widget)
{
    if (!ChildSlot::replace(slot, widget, this))
        return;
    stackNotices();
    relayout();
}

void MainWindowStage::setContent(QWidget* content)
{
    replace(m_content, content);
}

void MainWindowStage::setDropHighlight(QWidget* highlight)
{
    replace(m_highlight, highlight);
}

void MainWindowStage::setTroubleBanner(QWidget* banner, BannerPlacement placement)
{
    m_placement = placement;
    replace(m_banner, banner);
}

void MainWindowStage::setBannerPlacement(BannerPlacement placement)
{
    if (placement == m_placement)
        return;
    m_placement = placement;
    relayout();
}

void MainWindowStage::setFailBlock(QWidget* block)
{
    replace(m_failBlock, block);
}

void MainWindowStage::setUndoNotice(QWidget* notice)
{
    replace(m_undoNotice, notice);
}

void MainWindowStage::stackNotices()
{
    // Each later notice lies above the earlier ones, all above the content.
    for (QWidget* widget : {m_highlight.data(), m_banner.data(), m_failBlock.data(), m_undoNotice.data()})
        if (widget)
            widget->raise();
}

void MainWindowStage::relayout()
{
    const QRect area = rect();
    if (m_content)
        m_content->setGeometry(area);
    if (m_highlight)
        m_highlight->setGeometry(area);
    if (m_banner) {
        const QRect room = area.adjusted(bannerPadding, bannerPadding, -bannerPadding, -bannerPadding);
        const QSize size = fitting(m_banner, room.size());
        const int x = m_placement == BannerPlacement::bottomCentre ? room.left() + (room.width() - size.width()) / 2
                                                                    : room.right() + 1 - size.width();
        m_banner->setGeometry(x, room.bottom() + 1 - size.height(), size.width(), size.height());
    }
    if (m_failBlock) {
        const QSize size = fitting(m_failBlock, area.size());
        m_failBlock->setGeometry((area.width() - size.width()) / 2, area.height() - size.height(), size.width(),
                                 size.height());
    }
    if (m_undoNotice) {
        const QSize size = fitting(m_undoNotice, area.size());
        m_undoNotice->setGeometry((area.width() - size.width()) / 2, (area.height() - size.height()) / 2,
                                  size.width(), size.height());
    }
}

void MainWindowStage::resizeEvent(QResizeEvent*)
{
    relayout();
}

void MainWindowStage::setTargeted(bool targeted)
{
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    emit targetedChanged(targeted);
}

namespace {

// Takes the drag as a copy (or a link) when it carries local files; answers whether it did.
bool takeAsCopy(QDropEvent* event, const QList<QUrl>& files)
{
    const Qt::DropAction action = DropPayload::takenAs(event->possibleActions());
    if (files.isEmpty() || action == Qt::IgnoreAction) {
        event->ignore();
        return false;
    }
    event->setDropAction(action);
    event->accept();
    return true;
}

}

void MainWindowStage::dragEnterEvent(QDragEnterEvent* event)
{
    m_dragFiles = DropPayload::localFiles(event->mimeData());
    if (takeAsCopy(event, m_dragFiles))
        setTargeted(true);
}

void MainWindowStage::dragMoveEvent(QDragMoveEvent* event)
{
    // The drop location is not used: the whole stage takes the files.
    const QList<QUrl> files = DropPayload::localFiles(event->mimeData());
    if (!files.isEmpty())
        m_dragFiles = files;
    takeAsCopy(event, m_dragFiles);
}

void MainWindowStage::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dragFiles.clear();
    setTargeted(false);
}

void MainWindowStage::dropEvent(QDropEvent* event)
{
    // The drop's data comes from the other program while the drop lasts: it is read before
    // anything else, before clearing the hover state refreshes the window. When it can no longer
    // be read, the files the drag named stand in.
    QList<QUrl> files = DropPayload::localFiles(event->mimeData());
    if (files.isEmpty())
        files = std::exchange(m_dragFiles, {});
    m_dragFiles.clear();
    const bool taken = takeAsCopy(event, files);
    setTargeted(false);
    if (taken)
        emit dropped(files);
    else if (files.isEmpty())
        emit dropRefused();
}

#pragma once
// The stage of the main window: the one place that takes dropped files, holding the stage's
// content with the notices laid over it, lowest first: the drop highlight (filling the stage),
// the trouble banner (20 in from the bottom, centred or at the trailing corner), the fail block
// (bottom centre) and the undo notice (centred). Each notice keeps its own fitting size.
//
// A drag is taken only when it carries local files, and only as a copy (or a link when the source
// offers no copy); `targetedChanged` follows it entering,
// leaving and dropping, and a drop hands its files on in one `dropped`, in order. The drop's
// data comes from the source program while the drop lasts: a source that ends the moment its
// drag returns leaves nothing to read, so the files the drag named over the stage (at its enter
// and moves) are kept and stand in for them; with none at all the drop is refused
// (`dropRefused`), never taken in silence.

#include "BrevixUI/MainWindow/MainWindowPlan.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class MainWindowStage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int bannerPadding = 20;

    explicit MainWindowStage(QWidget* parent = nullptr);

    bool isTargeted() const { return m_targeted; }

    // Replaces the content (deleting the old one); none leaves the stage empty.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // The notices: each replaces (and deletes) the one before; none removes it.
    void setDropHighlight(QWidget* highlight);
    void setTroubleBanner(QWidget* banner, BannerPlacement placement);
    void setBannerPlacement(BannerPlacement placement);
    void setFailBlock(QWidget* block);
    void setUndoNotice(QWidget* notice);
    QWidget* dropHighlight() const { return m_highlight; }
    QWidget* troubleBanner() const { return m_banner; }
    QWidget* failBlock() const { return m_failBlock; }
    QWidget* undoNotice() const { return m_undoNotice; }
    BannerPlacement bannerPlacement() const { return m_placement; }

    // Places the content and the notices again (after a notice changed its size).
    void relayout();

signals:
    void targetedChanged(bool targeted);
    void dropped(const QList<QUrl>& files);
    void dropRefused();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setTargeted(bool targeted);
    void replace(QPointer<QWidget>& slot, QWidget* widget);
    void stackNotices();

    bool m_targeted = false;
    QList<QUrl> m_dragFiles; // named by the drag over the stage, for a drop whose data is gone
    BannerPlacement m_placement = BannerPlacement::bottomTrailing;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_highlight;
    QPointer<QWidget> m_banner;
    QPointer<QWidget> m_failBlock;
    QPointer<QWidget> m_undoNotice;
};

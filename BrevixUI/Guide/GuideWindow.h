// The written guide on its own: "How this works", the sixteen sections and the keyboard table in
// one scrolling column, 560 wide and at least 640 tall, on "panel". The features window's Guide
// tab shows the same content (GuidePage::guideTab) in a page of its own kind (`tabPage`): padded 8
// above, 20 at the sides and 24 below, and painting nothing, so the features window shows through.
#pragma once

#include "BrevixUI/Guide/GuideContent.h"
#include "BrevixUI/Guide/GuidePlan.h"

#include <QStringList>
#include <QWidget>

class DefaultsStore;
class GuidePage;
class QScrollArea;

class GuideWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int windowWidth = 560;
    static constexpr int leastHeight = 640;

    explicit GuideWindow(DefaultsStore& store, QWidget* parent = nullptr);

    // The features window's Guide tab, as a page that scrolls itself, at the section with `anchor`.
    static GuideWindow* tabPage(DefaultsStore& store, const QString& anchor = {}, QWidget* parent = nullptr);

    // Scrolls so the section with `anchor` is at the top; an unknown anchor shows the top.
    // Holds until the window is laid out, if it is not yet.
    void showSection(const QString& anchor);

    // The sixteen sections' anchors, in order.
    static QStringList anchors();

    QScrollArea* scrollArea() const { return m_scroll; }
    GuidePage* page() const { return m_page; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    GuideWindow(DefaultsStore& store, Guide::GuidePlan::Frame frame, QWidget* parent);
    void scrollToAnchor();

    Guide::GuidePlan::Frame m_frame;

    QScrollArea* m_scroll;
    GuidePage* m_page;
    QString m_anchor;
    bool m_pending = false;
};

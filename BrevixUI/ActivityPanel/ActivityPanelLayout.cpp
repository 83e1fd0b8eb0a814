/*
 * Measures the panel's parts and fits its child widgets to them. layout() works the heights out
 * afresh from the plan, the text scale and how far the block's and the rows' moves have come;
 * sizeHint(), contentHeight() and place() take their numbers from it, and the painting uses the
 * same figures. place() therefore has to run again when one of those inputs changes, as the two
 * moves do on each step. Heights stay fractional until they become a widget's size.
 */
#include "BrevixUI/ActivityPanel/ActivityPanelLayout.h"

#include "BrevixUI/ActivityPanel/ActivityStyle.h"
#include "BrevixUI/Look/MeasuringSpinner.h"
#include "BrevixUI/RailControls/RailGhostButton.h"

#include <QLayout>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ActivityStyle;

// The block's full height without its rule; compressingFrame() turns it into what the move shows
// at the moment.
double ActivityPanel::compressingColumn() const
{
    return 12 + std::max(MeasuringSpinner::diameterAt(scale()), styleFont(13, scale(), Weight::medium).height()) + 8 + 4 + 12;
}

double ActivityPanel::recentRowHeight() const
{
    const double s = scale();
    return 6 + std::max(thumbSideAt(s), styleFont(13, s).height() + styleFont(11, s).height()) + 6;
}

ActivityPanel::Layout ActivityPanel::layout() const
{
    Layout l;
    const double s = l.scale = scale();
    const double h11 = styleFont(11, s).height();
    const double h13 = styleFont(13, s).height();
    l.headerRow = std::max({2 * dotRadius * s, styleFont(15, s, Weight::semibold).height(), h11});
    l.cell = 6 + h11 + 1 + styleFont(13, s, Weight::semibold, true).height() + 6;
    l.width = panelWidthNow();
    l.ring = ringSideFor(s, l.width - 32);
    // The sum follows the painting's steps: 16 above, the row, 8 + 8 down to the ring, 8 + 8 down
    // to the cells and 16 under them. A change to one of these gaps has to be made in
    // paintHeader(), paintRing() and ringRect() too.
    l.header = 16 + l.headerRow + 8 + (8 + l.ring + 8) + 8 + l.cell + 16;
    if (m_blockProgress > 0)
        l.compressing = 1 + compressingFrame().height;
    l.heading = 12 + styleFont(11, s, Weight::semibold).height() + 6;
    if (m_plan.clipboard)
        l.clipboard = 1 + l.heading + 6 + std::max(h13 + h11, double(m_undo->sizeHint().height())) + 12;
    const double noticeWidth = l.width - 32;
    if (m_plan.clipboardNotice)
        l.clipboardNotice = wrapped(styleFont(11, s), m_plan.clipboardNotice->text, noticeWidth) + 12;
    if (m_plan.refusedNotice)
        l.refusedNotice = wrapped(styleFont(11, s), m_plan.refusedNotice->text, noticeWidth) + 12;
    l.recentRow = recentRowHeight();
    // Measured from the rows in mid-move, so the panel's height follows them; with no row to show,
    // the heading takes no room either.
    const ActivityMotion::RowsFrame rows = recentFrame();
    if (!rows.rows.isEmpty())
        l.recent = 1 + l.heading + rows.height + 8;
    l.foot = 12 + m_open->sizeHint().height() + 12;
    l.total = l.header + l.compressing + l.clipboard + l.clipboardNotice + l.refusedNotice + l.recent + 1 + l.foot;
    return l;
}

int ActivityPanel::contentHeight() const
{
    return int(std::ceil(layout().total));
}

int ActivityPanel::widthAt(double scale, int most)
{
    // A scale that is not finite counts as 1 and the rest are held between 1 and 2, so 2.6 gives
    // twice panelWidth, or `most` if that is less. The result is at least 1 even when `most` is
    // zero or negative.
    const double held = std::isfinite(scale) ? std::clamp(scale, 1.0, 2.0) : 1.0;
    return std::max(1, std::min(int(std::ceil(panelWidth * held)), most));
}

int ActivityPanel::roomAcross() const
{
    const QScreen* shown = screen();
    if (!shown)
        return std::numeric_limits<int>::max();
    int room = shown->availableGeometry().width();
    const QWidget* frame = window();
    if (frame != this && frame->layout()) {
        const QMargins edge = frame->layout()->contentsMargins();
        room -= edge.left() + edge.right();
    }
    return room;
}

int ActivityPanel::panelWidthNow() const
{
    return widthAt(scale(), roomAcross());
}

namespace {

// The height a panel of `natural` height takes when held to `most`: never so low that the foot
// (`foot`, its rule included) has less than a row of the list over it.
int heldHeight(int natural, int most, double foot, double row)
{
    // With a natural height of 600, a foot of 57 and a row of 48.5, least is 106: a limit of 300
    // gives 300 and a limit of 80 gives 106. A natural height of 90 stays 90, as the panel is not
    // stretched.
    const int least = int(std::ceil(foot + row));
    return std::min(natural, std::max(most, least));
}

}

QSize ActivityPanel::sizeHint() const
{
    const Layout l = layout();
    return QSize(int(l.width), heldHeight(int(std::ceil(l.total)), m_mostHeight, 1 + l.foot, l.recentRow));
}

void ActivityPanel::setMostHeight(int height)
{
    if (height == m_mostHeight)
        return;
    m_mostHeight = height;
    place();
}

int ActivityPanel::footTop() const
{
    return m_scroll->geometry().bottom() + 1;
}

void ActivityPanel::place()
{
    const Layout l = layout();
    const int natural = int(std::ceil(l.total));
    const int height = heldHeight(natural, m_mostHeight, 1 + l.foot, l.recentRow);
    setFixedSize(int(l.width), height);
    // The list at its whole height inside the scroll area, which shows what the foot leaves.
    const int listHeight = int(std::ceil(l.total - 1 - l.foot));
    m_list->setFixedSize(int(l.width), listHeight);
    m_scroll->setGeometry(0, 0, int(l.width), std::min(listHeight, height - int(std::ceil(1 + l.foot))));
    // Read back once the scroll area is set: 1 past its last pixel row, 1 for the rule and 12 of
    // padding.
    const double footTop = m_scroll->geometry().bottom() + 1 + 1 + 12;
    // Side margins of 12 and two gaps of 6 come off: a width of 300 leaves 88 for each button, at
    // 12, 106 and 200.
    const double buttonWidth = (l.width - 24 - 12) / 3.0;
    const int buttonHeight = m_open->sizeHint().height();
    int index = 0;
    for (FootButton* button : {m_open, m_pause, m_settings}) {
        button->setGeometry(QRectF(12 + index * (buttonWidth + 6), footTop, buttonWidth, buttonHeight).toRect());
        ++index;
    }
    m_undo->setVisible(m_plan.clipboard && m_plan.clipboard->canUndo);
    // The spinner rides with the block's content and shows only inside the block's room.
    m_spinner->setVisible(m_blockProgress > 0);
    const double offset = m_blockProgress > 0 ? compressingFrame().offset : 0;
    m_spinner->setGrowth(l.scale);
    const double ring = MeasuringSpinner::diameterAt(l.scale);
    const int frame = m_spinner->width();
    // Moved left by half of what the widget has over its ring, so the ring itself starts at 16: a
    // frame of 20 round a ring of 16 goes to 14.
    const QRect spinner(int(16 - (frame - ring) / 2),
                        int(l.header + 1 + 12 - offset +
                            (std::max(ring, styleFont(13, l.scale, Weight::medium).height()) - frame) / 2),
                        frame, frame);
    m_spinner->setGeometry(spinner);
    const QRect room = QRectF(0, l.header + 1, l.width, std::max(0.0, l.compressing - 1)).toAlignedRect();
    // The mask is in the spinner's own coordinates, hence the translation; it cuts off the part
    // that the offset has carried out of the block's room.
    if (offset > 0)
        m_spinner->setMask(QRegion(room.intersected(spinner).translated(-spinner.topLeft())));
    else
        m_spinner->clearMask();
    if (m_plan.clipboard) {
        const QSize undo = m_undo->sizeHint();
        const double rowTop = l.header + l.compressing + 1 + l.heading + 6;
        const double rowHeight = l.clipboard - (1 + l.heading + 6 + 12);
        m_undo->setGeometry(int(l.width - 16 - undo.width()), int(rowTop + (rowHeight - undo.height()) / 2),
                            undo.width(), undo.height());
    }
    updateGeometry();
}

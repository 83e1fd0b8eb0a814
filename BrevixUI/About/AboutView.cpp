/*
 * Stacks the page in one column inside a scroll area and sizes it from the text scale in the
 * store. pageWidthAt() is the one source of width: fitWidth() fixes the view to it, sizeHint()
 * measures the column at it, and the acknowledgements sheet grows by the ratio growthAt() takes
 * from it. A click on the row leads to showAcknowledgements(), which builds the sheet from the
 * rows kept here. The store is held by reference and must outlive the view.
 */
#include "BrevixUI/About/AboutView.h"

#include "BrevixUI/About/AboutIcon.h"
#include "BrevixUI/About/AboutTexts.h"
#include "BrevixUI/About/AcknowledgementsRow.h"
#include "BrevixUI/About/AcknowledgementsSheet.h"
#include "BrevixUI/Look/PanelScroll.h"
#include "BrevixUI/About/TokenLabel.h"
#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Bundle/VersionLine.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int sidePadding = 32;
constexpr int topPadding = 40;
constexpr int bottomPadding = 24;

TokenLabel* centred(TokenLabel* label)
{
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// Wrapping prose: as wide as the column, its lines kept to the middle 280 points (grown with the
// text, as the page is) by side margins, so the layout asks the label its height for that width
// and no line is lost.
TokenLabel* prose(TokenLabel* label)
{
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    // At 100 % this is (416 - 64 - 280) / 2 = 36 on each side. The margins stay fixed while the
    // page widens, so all the growth goes to the text: at 200 % the column is 696 - 64 = 632 wide
    // and the lines get 632 - 72 = 560, twice 280.
    const int side = (AboutView::pageWidth - 2 * sidePadding - AboutView::proseWidth) / 2;
    label->setContentsMargins(side, 0, side, 0);
    return label;
}

}

// The row's count is read from m_rows, not from the parameter, which has been moved from by then;
// this relies on m_rows being declared before m_row. The icon and the row start without a parent
// and get one when the column's layout takes them in.
AboutView::AboutView(DefaultsStore& store, const QString& version, std::optional<QIcon> installedIcon,
                     QList<Acknowledgements::Row> rows, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_rows(std::move(rows))
    , m_icon(new AboutIcon(std::move(installedIcon), TextScale::percent(store)))
    , m_row(new AcknowledgementsRow(m_rows.size(), store))
{
    setObjectName(QStringLiteral("aboutView"));
    setMinimumHeight(minimumPageHeight);

    auto* content = new QWidget;
    m_column = content;
    content->setObjectName(QStringLiteral("aboutColumn"));
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(sidePadding, topPadding, sidePadding, bottomPadding);
    column->setSpacing(0);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    auto* name = new TokenLabel(AppIdentity::name(), 22, Tokens::FontWeight::semibold, QStringLiteral("text1"), store);
    name->setObjectName(QStringLiteral("aboutName"));
    name->setAccessibleName(AppIdentity::name());
    column->addWidget(centred(name));
    column->addSpacing(4);
    auto* versionLabel = new TokenLabel(version, 13, Tokens::FontWeight::regular, QStringLiteral("text3"), store, nullptr, true);
    versionLabel->setObjectName(QStringLiteral("aboutVersion"));
    column->addWidget(centred(versionLabel));
    column->addSpacing(20);
    column->addWidget(prose(new TokenLabel(AboutTexts::tagLine, 15, Tokens::FontWeight::regular, QStringLiteral("text2"), store)));
    column->addSpacing(12);
    column->addWidget(prose(new TokenLabel(AboutTexts::privacyLine, 13, Tokens::FontWeight::regular, QStringLiteral("text3"), store)));
    column->addSpacing(24);
    column->addWidget(m_row);
    column->addSpacing(32);
    auto* copyright = new TokenLabel(AboutTexts::copyrightLine(AppIdentity::copyright()), 11, Tokens::FontWeight::regular,
                                     QStringLiteral("text3"), store);
    copyright->setObjectName(QStringLiteral("aboutCopyright"));
    column->addWidget(centred(copyright));
    column->addStretch(1);

    m_scroll = PanelScroll::make(content, this);
    m_scroll->setObjectName(QStringLiteral("aboutScroll"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    connect(m_row, &QAbstractButton::clicked, this, &AboutView::showAcknowledgements);
    // Sets the width for the present text size; the call after it repeats this when the size
    // changes.
    fitWidth();
    TextScale::follow(this, store, [this] { fitWidth(); });
}

int AboutView::pageWidthAt(const DefaultsStore& store)
{
    // Only the prose part grows; the 136 points around it stay. At 150 % that is 136 + 420 = 556.
    // Rounding up keeps a fraction of a point from being cut off the prose.
    return pageWidth - proseWidth + int(std::ceil(proseWidth * TextScale::factor(store)));
}

double AboutView::growthAt(const DefaultsStore& store)
{
    // Converted to double before the division, which would otherwise drop the fraction: 696 / 416
    // is about 1.67 at 200 %, less than the text's own factor of 2.
    return double(pageWidthAt(store)) / pageWidth;
}

void AboutView::fitWidth()
{
    setFixedWidth(pageWidthAt(m_store));
    updateGeometry();
}

QString AboutView::versionLine(const QString& version, const QString& build)
{
    return VersionLine::of(version, build);
}

// Works from the store's text size and not from width(), so the answer is right even before
// fitWidth() has run for a new size.
QSize AboutView::sizeHint() const
{
    // As tall as the column at the page's width: every line of it shows without scrolling.
    const int width = pageWidthAt(m_store);
    // Wrapped labels have no single height, so the layout is asked for its height at this width.
    // The width passed is the whole page's, because the layout takes off its own side margins.
    const int column = m_column->layout()->hasHeightForWidth() ? m_column->layout()->totalHeightForWidth(width)
                                                               : m_column->sizeHint().height();
    return {width, std::max(minimumPageHeight, column)};
}

void AboutView::showAcknowledgements()
{
    // The sheet deletes itself on closing and the QPointer then turns null, so the next request
    // builds a new one; a request while it still exists reuses it. Its parent is the window, which
    // makes it modal to the whole window and not just to this view.
    if (!m_sheet) {
        m_sheet = new AcknowledgementsSheet(m_rows, m_store, window());
        m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_sheet->open();
}

bool AboutView::sheetShown() const
{
    // The pointer is tested first, as it is null before the first request and again after the
    // sheet has been deleted.
    return m_sheet && m_sheet->isVisible();
}

AcknowledgementsSheet* AboutView::sheet() const
{
    return m_sheet.data();
}

void AboutView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("panel")));
}

/*
 * Shows the libraries in a scrolling list between a fixed heading and a Done button. The page
 * holds the content and the sheet is the modal dialog around it; both take their size from
 * sizeAt() and follow the text scale separately, so they stay equal. Done's click is connected to
 * the dialog's accept(), and the Return key goes through that same button. The store is used by
 * reference for as long as the sheet exists.
 */
#include "BrevixUI/About/AcknowledgementsSheet.h"

#include "BrevixUI/RailControls/FilledButton.h"

#include "BrevixUI/About/AboutTexts.h"
#include "BrevixUI/About/AboutView.h"
#include "BrevixUI/Look/PanelScroll.h"
#include "BrevixUI/About/TokenLabel.h"
#include "BrevixUI/Look/OverlayScrollBar.h"
#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Bundle/AppIdentity.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

// Both sides grow by the About page's ratio, not by the text's own factor: at 200 % that is about
// 1.67 times. Fractions round up.
QSize AcknowledgementsPage::sizeAt(const DefaultsStore& store)
{
    const double growth = AboutView::growthAt(store);
    return {int(std::ceil(width * growth)), int(std::ceil(height * growth))};
}

namespace {

constexpr int sheetPadding = 32;

// One library: its name over its licence line, read together by a screen reader.
QWidget* libraryRow(const Acknowledgements::Row& row, DefaultsStore& store)
{
    auto* box = new QWidget;
    // The box carries name and licence as one accessible name, in the order they are shown.
    box->setAccessibleName(row.name + QStringLiteral(", ") + row.licence);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new TokenLabel(row.name, 13, Tokens::FontWeight::medium, QStringLiteral("text1"), store));
    auto* licence = new TokenLabel(row.licence, 11, Tokens::FontWeight::regular, QStringLiteral("text3"), store);
    // Holder names can make this line wider than the list, so it wraps and the row grows taller
    // instead.
    licence->setWordWrap(true);
    column->addWidget(licence);
    return box;
}

}

// The button is made here, ahead of the layout that places it at the foot, so doneButton() has it
// as soon as the page exists. The fitting function refers to the caller's store, which must
// therefore outlive the page.
AcknowledgementsPage::AcknowledgementsPage(const QList<Acknowledgements::Row>& rows, DefaultsStore& store, QWidget* parent)
    : QWidget(parent)
    , m_done(new FilledButton(QStringLiteral("Done"), {}, store, {}, this))
{
    setObjectName(QStringLiteral("acknowledgements"));
    // Grown with the text as the About page is, so its title and subtitle stand whole.
    const auto fit = [this, &store] { setFixedSize(sizeAt(store)); };
    fit();
    TextScale::follow(this, store, fit);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding);
    column->setSpacing(0);
    column->addWidget(new TokenLabel(AboutTexts::rowTitle, 17, Tokens::FontWeight::semibold, QStringLiteral("text1"), store, this));
    column->addSpacing(4);
    column->addWidget(new TokenLabel(AboutTexts::sheetSubtitle(AppIdentity::name()), 13, Tokens::FontWeight::regular,
                                     QStringLiteral("text3"), store, this));
    column->addSpacing(20);

    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("acknowledgementsList"));
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(12);
    for (const Acknowledgements::Row& row : rows)
        listColumn->addWidget(libraryRow(row, store));
    // With few libraries the spare height gathers below the last row instead of spreading between
    // the rows.
    listColumn->addStretch(1);
    QScrollArea* scroll = PanelScroll::make(list, this);
    scroll->setObjectName(QStringLiteral("acknowledgementsScroll"));
    m_indicator = OverlayScrollBar::overScrollArea(scroll, QStringLiteral("panel"));
    // The list alone stretches, so the heading and the Done button keep their height and stay in
    // view while the rows scroll.
    column->addWidget(scroll, 1);

    column->addSpacing(20);
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes Done to the trailing end of the foot.
    foot->addStretch(1);
    foot->addWidget(m_done);
    column->addLayout(foot);
}

// The indicator is the timer's context object, so if it is destroyed before the loop turns, the
// call is dropped.
void AcknowledgementsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once the list is laid out in its room, which the first turn of the loop does.
    QTimer::singleShot(0, m_indicator, &OverlayScrollBar::reveal);
}

void AcknowledgementsPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("panel")));
}

// The page is a child of the dialog and is deleted with it. The layout has no margins, so the page
// fills the dialog exactly.
AcknowledgementsSheet::AcknowledgementsSheet(const QList<Acknowledgements::Row>& rows, DefaultsStore& store, QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::Dialog)
    , m_page(new AcknowledgementsPage(rows, store, this))
{
    setObjectName(QStringLiteral("acknowledgementsSheet"));
    setWindowTitle(AboutTexts::rowTitle);
    // Blocks the parent window and its ancestors, while other windows of the application stay
    // usable.
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    const auto fit = [this, &store] { setFixedSize(AcknowledgementsPage::sizeAt(store)); };
    fit();
    TextScale::follow(this, store, fit);
    // accept() closes the dialog, and a caller that has set WA_DeleteOnClose gets it deleted as
    // well.
    connect(m_page->doneButton(), &QAbstractButton::clicked, this, &QDialog::accept);
}

void AcknowledgementsSheet::keyPressEvent(QKeyEvent* event)
{
    // Return without modifiers presses Done, so both ways of finishing take the same path. Other
    // keys go on to QDialog, which closes the sheet on Escape.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier
        && isEnabled()) {
        m_page->doneButton()->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

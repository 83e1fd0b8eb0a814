#include "BrevixUI/Look/DialogLook.h"

#include "BrevixUI/Look/ModalWindowsInView.h"
#include "BrevixUI/Look/WindowPlacement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QTreeView>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTextDocument>

#include <algorithm>

namespace DialogLook {

namespace {

// The frame's buttons and margins beside the title, as common window managers draw them.
constexpr int titleBarChrome = 160;
// The stock widgets' font at 100 % of the text size.
constexpr int textPixels = 13;

const QString separator = QStringLiteral(" \u2014 ");

// What the window manager is given as the title: the dialog's own, else the application's name.
QString shownTitle(const QString& own)
{
    const QString name = QGuiApplication::applicationDisplayName();
    if (own.isEmpty())
        return name;
    return own.endsWith(name) ? own : own + separator + name;
}

QFont titleFont()
{
    QFont font = QApplication::font();
    font.setBold(true);
    return font;
}

// The application's own symbol at an alert's size; none without one.
QPixmap applicationIcon()
{
    const QIcon application = QGuiApplication::windowIcon();
    return application.isNull() ? QPixmap() : application.pixmap(alertIconSize);
}

}

// A dialog's layout sets its least size (a message box even fixes its size when shown), so the
// width is reserved inside the layout, by an empty row as wide as the title needs.
static void reserveWidth(QDialog& dialog, int width)
{
    auto* reserve = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addItem(reserve, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    else if (dialog.layout())
        dialog.layout()->addItem(reserve);
    else
        delete reserve;
}

int widthForTitle(const QDialog& dialog)
{
    return std::min(widestTitleBar, QFontMetrics(titleFont()).horizontalAdvance(shownTitle(dialog.windowTitle())) + titleBarChrome);
}

QString titleWithin(const QString& title, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(shownTitle(title)) <= width)
        return title;
    const int name = metrics.horizontalAdvance(shownTitle(QStringLiteral("x"))) - metrics.horizontalAdvance(QStringLiteral("x"));
    return metrics.elidedText(title, Qt::ElideMiddle, std::max(0, width - name));
}

QString withWordsWithin(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words)
        if (metrics.horizontalAdvance(word) > width)
            word = metrics.elidedText(word, Qt::ElideMiddle, width);
    return words.join(QLatin1Char(' '));
}

void window(QDialog& dialog)
{
    // Shown modal, it comes back at once when minimised.
    ModalWindowsInView::install();
    // A dialog's window, closable, with no minimise or maximise of its own.
    const Qt::WindowFlags kept = dialog.windowFlags() & ~(Qt::WindowType_Mask | Qt::WindowMinMaxButtonsHint
                                                         | Qt::WindowContextHelpButtonHint);
    const Qt::WindowFlags flags = kept | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                | Qt::WindowCloseButtonHint;
    if (flags != dialog.windowFlags())
        dialog.setWindowFlags(flags);
    dialog.setWindowTitle(titleWithin(dialog.windowTitle(), titleFont(), widestTitleBar - titleBarChrome));
    reserveWidth(dialog, widthForTitle(dialog));
    if (auto* icon = dialog.findChild<QLabel*>(QString::fromLatin1(iconSlot))) {
        icon->setPixmap(applicationIcon());
        reserveWidth(dialog, alertWidth);
    }
}

void message(QMessageBox& box)
{
    // The application's own symbol, never the stock warning triangle or question mark.
    if (const QPixmap application = applicationIcon(); !application.isNull())
        box.setIconPixmap(application);
    else
        box.setIcon(QMessageBox::NoIcon);
    if (auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont font = text->font();
        font.setBold(true);
        text->setFont(font);
        // A name from outside (a folder's, a preset's) can be one word wider than any alert.
        if (box.textFormat() == Qt::PlainText || !Qt::mightBeRichText(box.text()))
            box.setText(withWordsWithin(box.text(), font, widestAlertLine));
    }
    // Return answers with the default button, never with a destructive one that happens to have
    // the keyboard (a focused button of a dialog takes Return unless told not to); the keyboard
    // starts on the default button.
    for (QAbstractButton* button : box.buttons())
        if (auto* push = qobject_cast<QPushButton*>(button); push && box.buttonRole(button) == QMessageBox::DestructiveRole)
            push->setAutoDefault(false);
    if (QPushButton* answer = box.defaultButton())
        answer->setFocus(Qt::OtherFocusReason);
    reserveWidth(box, alertWidth);
    window(box);
}

void alert(QMessageBox& box)
{
    box.setWindowTitle(QString());
    message(box);
}

void dialog(QDialog& dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(&dialog))
        message(*box);
    else
        window(dialog);
}

void panel(QFileDialog& panel, const QString& message)
{
    ModalWindowsInView::install();
    if (!message.isEmpty()) {
        auto* label = new QLabel(message, &panel);
        label->setObjectName(QStringLiteral("panelMessage"));
        label->setWordWrap(true);
        if (auto* grid = qobject_cast<QGridLayout*>(panel.layout())) {
            // Every row of the panel moves down one, and the message takes the top row.
            struct Placed
            {
                QLayoutItem* item;
                int row, column, rows, columns;
            };
            QList<Placed> placed;
            while (grid->count() > 0) {
                Placed p{nullptr, 0, 0, 0, 0};
                grid->getItemPosition(0, &p.row, &p.column, &p.rows, &p.columns);
                p.item = grid->takeAt(0);
                placed.append(p);
            }
            const int columns = std::max(1, grid->columnCount());
            for (const Placed& p : std::as_const(placed))
                grid->addItem(p.item, p.row + 1, p.column, p.rows, p.columns);
            grid->addWidget(label, 0, 0, 1, columns);
        } else if (panel.layout()) {
            panel.layout()->addWidget(label);
        }
    }
    // The file list's columns show their values whole (sizes, kinds and dates are never cut).
    if (auto* list = panel.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* head = list->header();
        for (int column = 1; column < head->count(); ++column)
            head->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        head->setSectionResizeMode(0, QHeaderView::Stretch);
        head->setStretchLastSection(false);
    }
    reserveWidth(panel, widthForTitle(panel));
    // A panel's own size barely grows with its words: at a larger text size it opens as much
    // larger as they are, so its list's columns and places read whole, held to the screen.
    const double grown = QFontInfo(panel.font()).pixelSize() / double(textPixels);
    if (grown > 1) {
        panel.resize(WindowPlacement::sizeWithinArea(panel, (QSizeF(panel.sizeHint()) * grown).toSize()));
        // Its places beside the list keep the room their grown icons and names take, up to a
        // third of the panel, so "Computer" and a home folder's name are not cut to a letter.
        if (auto* places = panel.findChild<QAbstractItemView*>(QStringLiteral("sidebar")))
            places->setMinimumWidth(std::min(places->sizeHintForColumn(0) + 2 * places->frameWidth(), panel.width() / 3));
    }
}

void holdAcceptLabel(QFileDialog& panel, const QString& prompt)
{
    panel.setLabelText(QFileDialog::Accept, prompt);
    auto* buttons = panel.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* accept = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (!accept)
        return;
    // Connected after the panel's own handlers, so these run after the panel renamed the button.
    const auto keep = [accept, prompt] {
        if (accept->text() != prompt)
            accept->setText(prompt);
    };
    if (auto* name = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        QObject::connect(name, &QLineEdit::textChanged, accept, keep);
    QObject::connect(&panel, &QFileDialog::currentChanged, accept, keep);
    QObject::connect(&panel, &QFileDialog::directoryEntered, accept, keep);
}

}

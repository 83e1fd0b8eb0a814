// The acknowledgements: a page listing the libraries the build links (name, then its licence line,
// wrapping), under the title and "Tessary is built on these open-source libraries.", with "Done"
// (the filled default button) at the foot; shown as a window-modal dialog of 460 x 520 at 100 %
// over the About window, grown with the text as the About page is.
#pragma once

#include "BrevixUI/About/Acknowledgements.h"

#include <QDialog>
#include <QWidget>

class DefaultsStore;
class FilledButton;
class OverlayScrollBar;

class AcknowledgementsPage : public QWidget
{
public:
    static constexpr int width = 460;
    static constexpr int height = 520;

    AcknowledgementsPage(const QList<Acknowledgements::Row>& rows, DefaultsStore& store, QWidget* parent = nullptr);

    // 460 x 520 grown as the About page grows with the text size of `store`.
    static QSize sizeAt(const DefaultsStore& store);

    FilledButton* doneButton() const { return m_done; }
    // The list's scroll indicator: shown, and flashed as the page appears, while the list is
    // longer than its room, so that the rows past the foot are not taken for the end.
    OverlayScrollBar* scrollIndicator() const { return m_indicator; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    FilledButton* m_done;
    OverlayScrollBar* m_indicator = nullptr;
};

class AcknowledgementsSheet : public QDialog
{
public:
    AcknowledgementsSheet(const QList<Acknowledgements::Row>& rows, DefaultsStore& store, QWidget* parent);

    AcknowledgementsPage* page() const { return m_page; }

protected:
    // Return and Enter press Done, the sheet's default button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    AcknowledgementsPage* m_page;
};

#pragma once
// The About window's page: 416 points wide and at least 430 tall on "panel" at 100 %, widened
// with the text so that the tag line wraps where it does at 100 % and every line stands whole, and
// as tall as its column; it scrolls only when the screen is smaller than that. The icon, "Tessary", the version line, the tag line and the privacy promise;
// the row that opens the acknowledgements sheet; the copyright line. Fonts follow the text scale;
// colours come from the design environment (the window's theme and scheme).

#include "BrevixUI/About/Acknowledgements.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <optional>

class AboutIcon;
class AcknowledgementsRow;
class AcknowledgementsSheet;
class DefaultsStore;
class QScrollArea;

class AboutView : public QWidget
{
public:
    static constexpr int pageWidth = 416;
    static constexpr int minimumPageHeight = 430;
    static constexpr int proseWidth = 280;

    // The page's width at the text size of `store`: 416 at 100 %, the prose column's 280 grown
    // with the text (696 at 200 %).
    static int pageWidthAt(const DefaultsStore& store);
    // How much wider than at 100 % the page is: the acknowledgements sheet grows alike.
    static double growthAt(const DefaultsStore& store);

    // `version` is the line under the name ("Version 1.2 (34)"); `installedIcon` the icon theme's
    // icon of the installed application, none to draw our own.
    AboutView(DefaultsStore& store, const QString& version, std::optional<QIcon> installedIcon,
              QList<Acknowledgements::Row> rows, QWidget* parent = nullptr);

    // "Version 1.2 (34)"; "Version 1.2" without a build number; "Development build" without a
    // version.
    static QString versionLine(const QString& version, const QString& build);

    QSize sizeHint() const override;

    // Opens the acknowledgements over the window; the row does it on a click.
    void showAcknowledgements();
    bool sheetShown() const;
    AcknowledgementsSheet* sheet() const;

    AcknowledgementsRow* row() const { return m_row; }
    AboutIcon* icon() const { return m_icon; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitWidth();

    DefaultsStore& m_store;
    QList<Acknowledgements::Row> m_rows;
    AboutIcon* m_icon;
    AcknowledgementsRow* m_row;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_column = nullptr;
    QPointer<AcknowledgementsSheet> m_sheet;
};

// Menus mark choices the desktop way: nothing before an entry that is off, one check mark before
// the chosen one, titles aligned as if every entry could be checked.
#include "BrevixUI/Look/MenuMarks.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/MenuHeading.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Look/ThemePalette.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStyleFactory>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QImage>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <gtest/gtest.h>

namespace {

// One menu entry drawn alone on a plain ground; how many pixels of its check column differ from
// the ground, and where its title starts.
struct Drawn
{
    int inkInColumn = 0;
    int titleStarts = -1;
};

Drawn draw(QStyleOptionMenuItem::CheckType type, bool checked, bool selected, const QWidget* widget = nullptr)
{
    MenuMarks style;
    QStyleOptionMenuItem item;
    item.rect = QRect(0, 0, 200, 24);
    item.palette = QApplication::palette();
    item.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.checkType = type;
    item.checked = checked;
    item.menuHasCheckableItems = true;
    item.text = QStringLiteral("Rule of thirds");
    item.font = QApplication::font();
    QImage image(200, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(item.palette.color(QPalette::Window));
    {
        QPainter p(&image);
        style.drawControl(QStyle::CE_MenuItem, &item, &p, widget);
    }
    // The row's own ground, past the end of its title.
    const QColor ground = image.pixelColor(190, 12);
    Drawn drawn;
    for (int x = 0; x < 200 && drawn.titleStarts < 0; ++x)
        for (int y = 4; y < 20; ++y)
            if (x >= 28 && image.pixelColor(x, y) != ground) {
                drawn.titleStarts = x;
                break;
            }
    for (int x = 2; x < 26; ++x)
        for (int y = 2; y < 22; ++y)
            drawn.inkInColumn += image.pixelColor(x, y) != ground;
    return drawn;
}

}

TEST(MenuMarks, OnlyTheChosenEntryCarriesAMarkAndTitlesStayAligned)
{
    const Drawn plain = draw(QStyleOptionMenuItem::NotCheckable, false, false);
    EXPECT_EQ(plain.inkInColumn, 0);
    ASSERT_GT(plain.titleStarts, 0);
    struct Case
    {
        QStyleOptionMenuItem::CheckType type;
        bool checked;
        bool selected;
        bool marked;
    };
    for (const Case& c : {Case{QStyleOptionMenuItem::NonExclusive, false, false, false},
                          Case{QStyleOptionMenuItem::NonExclusive, false, true, false},
                          Case{QStyleOptionMenuItem::Exclusive, false, false, false},
                          Case{QStyleOptionMenuItem::NonExclusive, true, false, true},
                          Case{QStyleOptionMenuItem::NonExclusive, true, true, true},
                          Case{QStyleOptionMenuItem::Exclusive, true, false, true}}) {
        SCOPED_TRACE(testing::Message() << int(c.type) << c.checked << c.selected);
        const Drawn d = draw(c.type, c.checked, c.selected);
        if (c.marked)
            EXPECT_GT(d.inkInColumn, 10);
        else
            EXPECT_EQ(d.inkInColumn, 0); // no empty box
        EXPECT_EQ(d.titleStarts, plain.titleStarts);
    }
}

// What the toolkit's own dialogs get: a stock combo box's list never draws a tick over its words,
// buttons and alerts carry no stock symbols, and a menu taller than the screen scrolls.
TEST(MenuMarks, StockListsButtonsAndAlertsStayPlain)
{
    MenuMarks style;
    QComboBox combo;
    // Its words start at the list's edge: the chosen entry is drawn as any other, with no tick added.
    EXPECT_EQ(draw(QStyleOptionMenuItem::NonExclusive, true, false, &combo).inkInColumn,
              draw(QStyleOptionMenuItem::NotCheckable, false, false, &combo).inkInColumn);
    EXPECT_EQ(style.styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);
    EXPECT_EQ(style.styleHint(QStyle::SH_Menu_Scrollable), 1);
    for (QStyle::StandardPixmap icon : {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxQuestion, QStyle::SP_DialogOkButton})
        EXPECT_TRUE(style.standardIcon(icon).isNull()) << int(icon);
}

TEST(MenuMarks, InstallsOnceOverFusion)
{
    MenuMarks::install();
    QStyle* first = QApplication::style();
    ASSERT_TRUE(qobject_cast<MenuMarks*>(first));
    EXPECT_EQ(qobject_cast<MenuMarks*>(first)->baseStyle()->name().toLower(), "fusion");
    MenuMarks::install();
    EXPECT_EQ(QApplication::style(), first);
}

namespace {

const Theme appTheme{BrevixTokens::palette(), Tokens::blueAccent(), std::nullopt, std::nullopt};

// The widget drawn alone at 1x in the scheme, as the application shows it.
QImage drawnIn(QWidget& widget, ColorScheme scheme)
{
    DesignEnvironment::setDesignKitTheme(&widget, appTheme);
    DesignEnvironment::setColorScheme(&widget, scheme);
    widget.setPalette(ThemePalette::make(appTheme, scheme));
    widget.ensurePolished();
    widget.adjustSize();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

int near(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                         + std::abs(c.blue() - colour.blue()) < 24;
        }
    return count;
}

}

// A menu's heading ("Your watermarks") is a quiet word drawn flat: every pixel of its row lies
// between the menu's fill and the quiet ink, with no bright emboss beside the letters.
TEST(MenuMarks, HeadingsAreFlatQuietWordsInBothSchemes)
{
    MenuMarks style;
    for (const ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        SCOPED_TRACE(int(scheme));
        QMenu menu;
        menu.setStyle(&style);
        QAction* heading = MenuHeading::add(menu, QStringLiteral("Your watermarks"));
        QAction* dimmed = menu.addAction(QStringLiteral("Your watermarks"));
        dimmed->setEnabled(false);
        EXPECT_TRUE(MenuHeading::is(heading));
        EXPECT_FALSE(MenuHeading::is(dimmed));
        EXPECT_FALSE(heading->isEnabled());
        const QImage image = drawnIn(menu, scheme);
        const QPalette palette = ThemePalette::make(appTheme, scheme);
        const QColor fill = MenuMarks::menuFill(palette);
        const QColor quiet = palette.color(QPalette::Disabled, QPalette::Text);
        const int low = std::min(fill.lightness(), quiet.lightness()) - 6;
        const int high = std::max(fill.lightness(), quiet.lightness()) + 6;
        // How much ink a row's words take; each pixel checked to be no embossed highlight.
        const auto ink = [&](QAction* action) {
            const QRect row = menu.actionGeometry(action).adjusted(2, 1, -2, -1);
            int drawn = 0;
            for (int y = row.top(); y <= row.bottom(); ++y)
                for (int x = row.left(); x <= row.right(); ++x) {
                    const int lightness = image.pixelColor(x, y).lightness();
                    EXPECT_TRUE(lightness >= low && lightness <= high) << x << "," << y << " " << lightness;
                    drawn += std::abs(lightness - fill.lightness()) > 20;
                }
            return drawn;
        };
        const int headingInk = ink(heading);
        EXPECT_GT(near(image, menu.actionGeometry(heading), quiet), 5);
        // Semibold: a heading, not a dimmed command of the same words.
        EXPECT_GT(headingInk, ink(dimmed) * 11 / 10);
    }
}

// An alert's destructive button ("Clear History", "Stop Watching") is drawn in the danger ink;
// the quiet one beside it has none.
TEST(MenuMarks, DestructiveButtonsSpeakInTheDangerInk)
{
    MenuMarks style;
    for (const ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        SCOPED_TRACE(int(scheme));
        QDialogButtonBox box;
        QPushButton* clear = box.addButton(QStringLiteral("Clear History"), QDialogButtonBox::DestructiveRole);
        QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
        for (QWidget* widget : {static_cast<QWidget*>(&box), static_cast<QWidget*>(clear), static_cast<QWidget*>(cancel)})
            widget->setStyle(&style);
        const QImage image = drawnIn(box, scheme);
        const QColor danger = appTheme.color(QStringLiteral("dangerInk"), scheme == ColorScheme::dark);
        EXPECT_GT(near(image, clear->geometry(), danger), 20);
        EXPECT_EQ(near(image, cancel->geometry(), danger), 0);
    }
}

// The stock check box of the file panels ("Always save here"), themed as the application themes
// it: in both schemes of both palettes its unticked edge stands at least 3 : 1 from the panel it
// lies on (Fusion's own is a shade of that panel, about 1.1 : 1 on the dark one), its tick reads
// on the accent, and at twice the text the box and the panels' icons are twice as large.
TEST(MenuMarks, StockCheckBoxesShowTheirEdgeOnTheirPanelAndGrowWithTheText)
{
    MenuMarks style;
    for (const Tokens::Palette& palette : {Tokens::formaPalette(), Tokens::housePalette()}) {
        const Theme theme{palette, Tokens::blueAccent(), std::nullopt, std::nullopt};
        for (const ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
            SCOPED_TRACE(palette.name.toStdString() + (scheme == ColorScheme::dark ? " dark" : " light"));
            const QPalette colours = ThemePalette::make(theme, scheme);
            for (const bool ticked : {false, true}) {
                QCheckBox box(QStringLiteral("Always save here"));
                box.setStyle(&style);
                box.setPalette(colours);
                box.setChecked(ticked);
                box.setAutoFillBackground(true);
                box.adjustSize();
                QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(colours.color(QPalette::Window));
                box.render(&image);
                QStyleOptionButton option;
                option.initFrom(&box);
                const QRect indicator = style.subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
                ASSERT_FALSE(indicator.isEmpty());
                const QString window = colours.color(QPalette::Window).name();
                if (!ticked) {
                    const QColor edge = image.pixelColor(indicator.left(), indicator.center().y());
                    EXPECT_GE(WCAG::contrast(edge.name(), window).value_or(0), 3.0) << edge.name().toStdString() << " on " << window.toStdString();
                } else {
                    const QColor fill = image.pixelColor(indicator.left() + 2, indicator.top() + 2);
                    EXPECT_EQ(fill.name(), colours.color(QPalette::Highlight).name());
                    EXPECT_GE(WCAG::contrast(colours.color(QPalette::HighlightedText).name(), fill.name()).value_or(0), 3.0);
                }
            }
        }
    }
    QCheckBox plain(QStringLiteral("Always save here"));
    plain.setStyle(&style);
    QFont font = plain.font();
    font.setPixelSize(13);
    plain.setFont(font);
    const int base = style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &plain);
    const int icon = style.pixelMetric(QStyle::PM_ButtonIconSize, nullptr, &plain);
    font.setPixelSize(26);
    plain.setFont(font);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &plain), 2 * base);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &plain), 2 * base);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ButtonIconSize, nullptr, &plain), 2 * icon);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SmallIconSize, nullptr, &plain),
              2 * QStyleFactory::create(QStringLiteral("Fusion"))->pixelMetric(QStyle::PM_SmallIconSize));
}

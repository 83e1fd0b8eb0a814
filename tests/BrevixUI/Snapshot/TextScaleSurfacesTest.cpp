// The text scale beyond the views' own painting, at every size the Settings window offers: the
// pop-up menus, the quit alert and a file panel take the size their views have and keep every
// word whole with nothing covering anything; the summary block over a five-picture grid keeps
// clear of every tile's chips in a tall window, a short one and the smallest one, its words wrap
// inside the tile under them, and its scrim leaves the bare mat after the last tile alone; the
// ⓘ's and the circled "+"'s strokes, as drawn, keep at least 3 : 1 against their surface in both
// schemes; and the stacked rows of the rail and the editors never cover one another.

#include "BrevixUI/ContactSheet/ContactSheetView.h"
#include "BrevixUI/ControlHelp/InfoButton.h"
#include "BrevixUI/Hero/HeroBlockView.h"
#include "BrevixUI/Hero/HeroPhoto.h"
#include "BrevixUI/Look/AppLook.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/DialogLook.h"
#include "BrevixUI/Look/MenuMarks.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Rail/PresetMenus.h"
#include "BrevixUI/Rail/PresetSectionPlan.h"
#include "BrevixUI/RailControls/RailHeaderIcon.h"
#include "BrevixUI/SettingsRail/MenuEntryText.h"
#include "BrevixUI/SettingsRail/PopUpChoice.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

using namespace Snapshotter;

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The proof scene of that name, as the snapshot run has it.
std::optional<Scene> sceneNamed(const QString& name)
{
    static const QList<Scene> all = proofScenes().scenes();
    const auto found = std::find_if(all.begin(), all.end(), [&name](const Scene& s) { return s.name == name; });
    return found == all.end() ? std::nullopt : std::optional<Scene>(*found);
}

// What a word needs across, as a label or a menu entry draws it: mnemonics and tabs aside.
int advance(const QFont& font, QString words)
{
    words.remove(QLatin1Char('&'));
    return QFontMetrics(font).horizontalAdvance(words.section(QLatin1Char('\t'), 0, 0));
}

class TextScaleSurfacesTest : public ::testing::TestWithParam<double>
{
protected:
    void SetUp() override
    {
        TextScale::setHarnessOverride(GetParam());
        // The application's stock widgets in its style, following the text size as it has them do.
        MenuMarks::install();
        AppLook::followTextScale(&m_look, store);
    }
    void TearDown() override { TextScale::setHarnessOverride(std::nullopt); }

    double factor() const { return GetParam() / 100; }

    // The stock widgets' words: 13 px grown with the text, to the toolkit's whole pixels.
    void expectScaledFont(const QWidget& widget, const char* what)
    {
        EXPECT_NEAR(QFontInfo(widget.font()).pixelSize(), 13 * factor(), 0.5) << what;
    }

    // The visible widgets under `top` that stand for themselves (labels, buttons, fields), in
    // `top`'s coordinates: no two of them may overlap, and each holds its words whole.
    void expectPartsApartAndWhole(QWidget& top)
    {
        QList<QWidget*> parts;
        for (QWidget* w : top.findChildren<QWidget*>())
            if (w->isVisible() && (qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w)) && !w->size().isEmpty())
                parts.append(w);
        ASSERT_FALSE(parts.isEmpty());
        const auto frame = [&top](const QWidget* w) { return QRect(w->mapTo(&top, QPoint(0, 0)), w->size()); };
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QWidget* part = parts[i];
            EXPECT_TRUE(top.rect().contains(frame(part))) << part->objectName().toStdString() << " " << text(frame(part));
            if (const auto* label = qobject_cast<const QLabel*>(part); label && !label->text().isEmpty()
                                                                      && label->pixmap().isNull()) {
                const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                                     : QFontMetrics(label->font()).height();
                EXPECT_GE(label->height(), needed) << "cut: " << label->text().toStdString();
                if (!label->wordWrap()) {
                    EXPECT_GE(label->width(), advance(label->font(), label->text())) << label->text().toStdString();
                }
            }
            if (const auto* button = qobject_cast<const QPushButton*>(part)) {
                QFont bold = button->font();
                bold.setWeight(QFont::DemiBold);
                EXPECT_GE(button->width(), advance(bold, button->text()) + 2 * 12) << button->text().toStdString();
                EXPECT_GE(button->height(), QFontMetrics(button->font()).height()) << button->text().toStdString();
            }
            for (qsizetype j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(frame(part).intersects(frame(parts[j])))
                    << "over each other: " << part->objectName().toStdString() << " " << text(frame(part)) << " and "
                    << parts[j]->objectName().toStdString() << " " << text(frame(parts[j]));
        }
    }

    MemoryDefaultsStore store;

private:
    QObject m_look;
};

TEST_P(TextScaleSurfacesTest, PopUpMenusTakeTheTextSizeAndHoldEveryEntryWhole)
{
    // The rail's Preset pop-up, and a Settings pop-up's menu as it opens.
    const std::optional<QString> web = QStringLiteral("web");
    std::unique_ptr<QMenu> preset(PresetMenus::make(PresetSectionPlan::menu({}, web), web, {}));
    PopUpChoice choice(store);
    for (const char* entry : {"Every 10 seconds", "Every minute", "Only when I press Check now"})
        choice.addItem(QString::fromLatin1(entry));
    choice.showPopup();
    QMenu* opened = choice.findChild<QMenu*>();
    ASSERT_TRUE(opened);
    for (QMenu* menu : {preset.get(), opened}) {
        SCOPED_TRACE(menu->objectName().toStdString());
        menu->ensurePolished();
        expectScaledFont(*menu, "menu");
        // A menu taller than the screen scrolls: the entries past its foot are not its size's fault.
        const QRect whole(QPoint(0, 0), menu->sizeHint());
        QList<QRect> rows;
        for (QAction* action : menu->actions()) {
            const QRect row = menu->actionGeometry(action);
            if (action->isSeparator() || !action->isVisible() || row.top() >= whole.bottom())
                continue;
            EXPECT_TRUE(whole.contains(row)) << action->text().toStdString() << " " << text(row) << " in " << text(whole);
            EXPECT_GE(row.height(), QFontMetrics(menu->font()).height()) << action->text().toStdString();
            // The words end inside the entry, short of the check column at its leading end (drawn
            // 0.79 of the entry's height wide, at least 21) and of the margins: else the style
            // cuts them in the middle to fit.
            const int column = std::max(int(row.height() * 0.79), 21);
            EXPECT_LE(advance(menu->font(), action->text()), row.width() - column - 2 * 12) << action->text().toStdString();
            // A built-in name is never cut: only names longer than the menu's room are.
            EXPECT_FALSE(action->text().contains(QChar(0x2026))) << action->text().toStdString();
            for (const QRect& other : std::as_const(rows))
                EXPECT_FALSE(other.intersects(row)) << action->text().toStdString();
            rows.append(row);
        }
        EXPECT_GE(rows.size(), 3);
    }
    opened->close();
}

TEST_P(TextScaleSurfacesTest, TheQuitAlertAndAFilePanelTakeTheTextSizeAndNothingInThemIsCutOrCovered)
{
    // The quit question as its proof scene asks it: unsaved copies while two are still compressed.
    QTemporaryDir scratch;
    SceneContext context{store, scratch.path()};
    const std::optional<Scene> question = sceneNamed(QStringLiteral("text-200-quit-alert-light"));
    ASSERT_TRUE(question);
    std::unique_ptr<QWidget> built = question->build(context);
    auto* alert = qobject_cast<QMessageBox*>(built.get());
    ASSERT_TRUE(alert);
    alert->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
    expectScaledFont(*alert, "alert");
    const auto* message = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(message);
    expectScaledFont(*message, "the alert's message");
    expectPartsApartAndWhole(*alert);
    alert->close();

    QTemporaryDir folder;
    QFileDialog panel(nullptr, QString(), folder.path());
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::Directory);
    DialogLook::panel(panel, QStringLiteral("Choose the folder the compressed copies are saved into."));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    expectScaledFont(panel, "panel");
    const auto* panelMessage = panel.findChild<QLabel*>(QStringLiteral("panelMessage"));
    ASSERT_TRUE(panelMessage);
    expectScaledFont(*panelMessage, "the panel's message");
    EXPECT_GE(panelMessage->height(), panelMessage->heightForWidth(panelMessage->width()));
    for (const QPushButton* button : panel.findChildren<QPushButton*>())
        if (button->isVisible()) {
            EXPECT_GE(button->width(), advance(button->font(), button->text()) + 2 * 12) << button->text().toStdString();
        }
    panel.close();
}

// The folder panel's places (its sidebar) grow their icons with the words: each place's icon as
// drawn is at least as much taller than at 100 % as the text is, the stock ones made of small
// bitmaps ("Computer") as well as the folders, so none is left at its 100 % size beside words
// twice as large; and the places are wide enough for their names.
TEST_P(TextScaleSurfacesTest, TheFolderPanelsPlacesGrowTheirIconsWithTheWords)
{
    QTemporaryDir folder;
    // The drawn height of each place's icon: the first run of columns from the row's leading edge
    // that differ from the row's own ground, measured down.
    const auto iconHeights = [&folder] {
        QFileDialog panel(nullptr, QString(), folder.path());
        panel.setOption(QFileDialog::DontUseNativeDialog);
        panel.setFileMode(QFileDialog::Directory);
        DialogLook::panel(panel, QString());
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
        auto* places = panel.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
        EXPECT_TRUE(places);
        QList<int> heights;
        if (!places)
            return heights;
        // The places' names read whole beside their grown icons.
        EXPECT_GE(places->viewport()->width(), places->sizeHintForColumn(0));
        places->clearSelection();
        places->setCurrentIndex(QModelIndex());
        const QImage image = places->viewport()->grab().toImage();
        const auto differs = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60;
        };
        for (int row = 0; row < places->model()->rowCount(); ++row) {
            const QRect r = places->visualRect(places->model()->index(row, 0)) & image.rect();
            if (r.isEmpty())
                continue;
            const QColor ground = image.pixelColor(r.left() + 1, r.top() + 1);
            int top = r.bottom(), bottom = r.top();
            bool inIcon = false;
            for (int x = r.left(); x <= r.right(); ++x) {
                bool any = false;
                for (int y = r.top(); y <= r.bottom(); ++y)
                    if (differs(image.pixelColor(x, y), ground)) {
                        any = true;
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                if (any)
                    inIcon = true;
                else if (inIcon)
                    break;
            }
            heights.append(inIcon ? bottom - top + 1 : 0);
        }
        return heights;
    };
    TextScale::setHarnessOverride(100);
    const QList<int> base = iconHeights();
    TextScale::setHarnessOverride(GetParam());
    const QList<int> grown = iconHeights();
    ASSERT_GE(base.size(), 2);
    ASSERT_EQ(grown.size(), base.size());
    for (qsizetype i = 0; i < base.size(); ++i) {
        ASSERT_GT(base[i], 8) << "place " << i;
        EXPECT_GE(grown[i], std::floor(base[i] * factor()) - 1) << "place " << i;
    }
}

TEST_P(TextScaleSurfacesTest, TheGridsRowsStayEvenUnderTheSummaryWhoseWordsLieOverNoChipAndKeepInTheirTile)
{
    QTemporaryDir folder;
    MemoryDefaultsStore runStore;
    SceneContext context{runStore, folder.path()};
    const std::optional<Scene> grid = sceneNamed(QStringLiteral("text-200-grid-five-light"));
    ASSERT_TRUE(grid);
    const double width = 1281 + BrevixTokens::Metrics::railWidthAt(GetParam()) - BrevixTokens::Metrics::railWidth;
    // As tall as the proofs show the window, as a 1280 x 720 screen leaves it, and its least
    // height under the menu bar.
    for (const double height : {960.0, 632.0, 560 - 13 * factor() - 13}) {
        SCOPED_TRACE(height);
        grid->setUp(context);
        TextScale::setHarnessOverride(GetParam());
        std::unique_ptr<QWidget> view = grid->build(context);
        ASSERT_TRUE(view);
        DesignEnvironment::setDesignKitTheme(view.get(), proofTheme());
        const std::optional<QByteArray> png = render(*view, false, width, height);
        ASSERT_TRUE(png);
        const QImage picture = QImage::fromData(*png);
        auto* hero = view->findChild<HeroPhoto*>();
        auto* sheet = view->findChild<ContactSheetView*>();
        ASSERT_TRUE(hero && sheet);
        const QRect block(hero->block()->mapTo(view.get(), QPoint(0, 0)), hero->block()->size());
        ASSERT_GT(block.height(), 0);
        const QPoint sheetAt = sheet->mapTo(view.get(), QPoint(0, 0));
        // The block never takes height from the rows: all five tiles are as tall, filling the sheet.
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ(sheet->tileRect(i).height(), (sheet->height() - ContactSheet::gap) / 2) << "tile " << i;
        // Four of the five pictures were made smaller and carry their saving, one in the bottom
        // row; a chip that would lie under the block's words is not drawn, and none drawn does.
        const QList<QRectF> chips = sheet->chipRects();
        EXPECT_GE(chips.size(), 3);
        const QRectF wordsFrame = HeroBlock::wordsFrame(hero->block()->plan()).translated(block.topLeft());
        for (const QRectF& chip : chips)
            EXPECT_FALSE(wordsFrame.intersects(chip.translated(sheetAt)))
                << "words " << text(wordsFrame.toAlignedRect()) << " over a chip at "
                << text(chip.translated(sheetAt).toAlignedRect()) << (hero->blockIsCompact() ? " (compact)" : "");

        // Its words wrap inside the bottom row's first tile, over that picture, never across the
        // gap onto the next one (the figure stays whole); only a piece with no break left in it
        // that is wider than the tile runs on, whole, over the pictures.
        const QRectF tile = sheet->tileRect(3).translated(sheetAt);
        const HeroBlock::Plan& plan = hero->block()->plan();
        QList<HeroBlock::Run> words;
        if (plan.eyebrow)
            words += plan.eyebrow->runs;
        if (plan.line)
            words += plan.line->runs;
        ASSERT_GE(words.size(), 2);
        for (const HeroBlock::Run& run : words) {
            const bool unbreakable = !run.text.contains(QString::fromUtf8(" \u00b7 ")) && run.box.left() <= 24.01
                                     && run.box.width() > tile.width() - 24;
            if (unbreakable) {
                EXPECT_FALSE(run.text.contains(QChar(0x2026))) << run.text.toStdString();
                EXPECT_LE(block.left() + run.box.right(), sheetAt.x() + sheet->tileRect(4).right() + 0.5);
                continue;
            }
            EXPECT_LE(block.left() + run.box.right(), tile.right() + 0.5)
                << run.text.toStdString() << " reaches " << block.left() + run.box.right() << " past the tile's "
                << tile.right();
        }

        // The clear cell after the fifth tile keeps the bare light mat at the foot, while the
        // tiles beside it are darkened.
        const QRectF clear = sheet->geometry().cellRect(5).translated(sheetAt);
        const QPoint mat = (clear.bottomRight() - QPointF(6, 6)).toPoint() * 2;
        const QPoint under = (QPointF(tile.left() + 6, clear.bottom() - 6)).toPoint() * 2;
        EXPECT_EQ(picture.pixelColor(mat).name(), QStringLiteral("#dedede"));
        EXPECT_LT(picture.pixelColor(under).lightness(), 0x40) << picture.pixelColor(under).name().toStdString();
        view.reset();
        TextScale::setHarnessOverride(GetParam());
    }
}

TEST_P(TextScaleSurfacesTest, RoundGlyphsKeepThreeToOneAgainstTheirSurfaceAsDrawnInBothSchemes)
{
    // Where the "i" of the ⓘ and the upright of the circled "+" are drawn, in units of the
    // symbols' 24-point grid, and the ring's top.
    struct Band
    {
        double from, to;
    };
    const struct
    {
        const char* what;
        std::function<QWidget*(QWidget*)> make;
        std::function<double(QWidget*)> glyph;
        Band stroke;
    } glyphs[] = {
        {"info", [this](QWidget* host) { return new InfoButton("Quality", ControlHelp("q"), std::nullopt, store, host); },
         [](QWidget* w) { return static_cast<InfoButton*>(w)->glyphSide(); }, {11.5, 16.5}},
        {"plus", [this](QWidget* host) { return new RailHeaderIcon("plus.circle", "Add", false, {}, store, host); },
         [](QWidget* w) { return static_cast<RailHeaderIcon*>(w)->glyphSide(); }, {8, 10.5}},
    };
    const Theme theme = BrevixTokens::theme(Tokens::blueAccent(), store, std::nullopt);
    for (const bool dark : {false, true}) {
        const QColor surface = theme.color(QStringLiteral("panel"), dark);
        for (const auto& g : glyphs) {
            for (const double ratio : {1.0, 2.0}) {
                SCOPED_TRACE(std::string(g.what) + (dark ? " dark" : " light") + " at " + std::to_string(int(ratio)) + "x");
                QWidget host;
                DesignEnvironment::setDesignKitTheme(&host, theme);
                DesignEnvironment::setColorScheme(&host, dark ? ColorScheme::dark : ColorScheme::light);
                QWidget* button = g.make(&host);
                host.resize(button->size());
                QImage image(button->size() * ratio, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(surface);
                button->render(&image);
                const double side = g.glyph(button) * ratio;
                const QPointF centre = QPointF(button->width(), button->height()) * ratio / 2;
                const auto best = [&](Band band) {
                    double most = 1;
                    for (int y = int(std::floor(centre.y() - side / 2 + band.from / 24 * side));
                         y <= int(std::ceil(centre.y() - side / 2 + band.to / 24 * side)); ++y)
                        for (int x = int(centre.x()) - 1; x <= int(centre.x()); ++x)
                            if (image.rect().contains(x, y))
                                most = std::max(most, WCAG::contrast(image.pixelColor(x, y).name(), surface.name()).value_or(1));
                    return most;
                };
                EXPECT_GE(best(g.stroke), 3.0) << "the stroke inside the ring";
                EXPECT_GE(best({1.5, 3.5}), 3.0) << "the ring";
            }
        }
    }
}

TEST_P(TextScaleSurfacesTest, TheRowsOfTheRailTheWatermarkPanelAndThePresetEditorNeverOverlap)
{
    // Every stack of rows in the rail, the watermark editor's panel and the preset editor (the
    // File name choices over their field, the chips under the text field, the colour row over
    // Shadow): no two controls laid out in one stack cover each other.
    QTemporaryDir folder;
    MemoryDefaultsStore runStore;
    SceneContext context{runStore, folder.path()};
    const double rail = BrevixTokens::Metrics::railWidthAt(GetParam());
    const std::pair<const char*, QSizeF> views[] = {
        {"rail-dark", {rail, 2600}},
        {"rail-watermark-dark", {rail, 2600}},
        {"editor-text-dark", {1281 + rail - 300, 2400}},
        {"preset-full-dark", {900, 2400}},
        {"preset-replace-dark", {900, 2400}},
    };
    for (const auto& [name, size] : views) {
        SCOPED_TRACE(name);
        const std::optional<Scene> scene = sceneNamed(QString::fromLatin1(name));
        ASSERT_TRUE(scene);
        if (scene->setUp)
            scene->setUp(context);
        TextScale::setHarnessOverride(GetParam());
        std::unique_ptr<QWidget> view = scene->build(context);
        DesignEnvironment::setDesignKitTheme(view.get(), proofTheme());
        ASSERT_TRUE(render(*view, true, size.width(), size.height()));
        int stacks = 0;
        for (const QWidget* holder : view->findChildren<QWidget*>()) {
            const auto* stack = qobject_cast<const QBoxLayout*>(holder->layout());
            if (!stack || !holder->isVisibleTo(view.get()))
                continue;
            QList<const QWidget*> rows;
            for (int i = 0; i < stack->count(); ++i)
                if (const QWidget* row = stack->itemAt(i)->widget(); row && row->isVisibleTo(view.get()) && !row->size().isEmpty())
                    rows.append(row);
            stacks += rows.size() > 1;
            for (qsizetype i = 0; i < rows.size(); ++i)
                for (qsizetype j = i + 1; j < rows.size(); ++j)
                    EXPECT_FALSE(rows[i]->geometry().intersects(rows[j]->geometry()))
                        << holder->objectName().toStdString() << ": " << rows[i]->objectName().toStdString() << " "
                        << text(rows[i]->geometry()) << " and " << rows[j]->objectName().toStdString() << " "
                        << text(rows[j]->geometry());
        }
        EXPECT_GT(stacks, 10);
        view.reset();
        if (scene->undo)
            scene->undo(context);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, TextScaleSurfacesTest, ::testing::ValuesIn(TextScale::steps),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "Percent" + std::to_string(int(info.param));
                         });

}

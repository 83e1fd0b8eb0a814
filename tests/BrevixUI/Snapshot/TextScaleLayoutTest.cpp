// Every text scale the Settings window offers, on the views that hold the most words: the rail,
// the list (its head and rows), the top strip, the Settings window and each of its panes, the
// watermark editor, the whole window over a grid and over a picture's crop (the deck's and the
// strip's glyph buttons, and the crop bar docked in the deck, among them), the About page and the
// activity panel. Each view is built as its proof scene builds it, laid out at
// the scale and drawn once with the painted-text log open; then no text or symbol drawn may be
// cut by the edge of the widget that drew it (a round symbol clipped into a square is), no text
// may be shortened with "…", and no two may be drawn over one another.

#include "BrevixUI/CropBar/CropBar.h"
#include "BrevixUI/Deck/DeckView.h"
#include "BrevixUI/Hero/HeroBlockView.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SelectionBars/SelectionBar.h"
#include "BrevixUI/SelectionBars/SelectionBarButton.h"
#include "BrevixUI/SettingsParts/PrefsRow.h"
#include "BrevixUI/SettingsRail/RailPopUpButton.h"
#include "BrevixUI/SettingsWindow/Panes/SettingsMenu.h"
#include "BrevixUI/SettingsWindow/SettingsFramePlan.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/PaintedTextLog.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Snapshotter;

namespace {

// Device pixels (the proofs draw at 2x): antialiasing reaches a pixel past the outline.
constexpr double slack = 1.5;

struct Case
{
    const char* scene;
    // Taller than the scene's own where the view would scroll at large text; empty: the view's
    // own size at the scale.
    QSizeF size{};
    // Words that may be shortened (at their end, or in the middle where a line keeps both ends):
    // names the user gives, in columns that shorten them at every scale.
    QStringList names{};
    // Only the texts that start right of this (device pixels) are this check's.
    double from = 0;
    // Parts left out of this check, by their object names.
    QStringList without{};
};

// A text ending in "…" by its own words, or a name shortened: its start, "…", and its end when
// the middle went.
bool shortenedOnPurpose(const QString& drawn, const QStringList& names)
{
    static const QStringList ownEllipsis{QStringLiteral("Set up a watermark…"), QStringLiteral("Change…"),
                                         QStringLiteral("Add a folder…"), QStringLiteral("Watch my screenshots…"),
                                         QStringLiteral("Choose files…")};
    if (ownEllipsis.contains(drawn))
        return true;
    const qsizetype cut = drawn.indexOf(QChar(0x2026));
    if (cut < 0 || drawn.indexOf(QChar(0x2026), cut + 1) >= 0)
        return false;
    const QString start = drawn.left(cut);
    const QString end = drawn.mid(cut + 1);
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        return name.size() > drawn.size() - 1 && name.startsWith(start) && name.endsWith(end);
    });
}

QString describe(const PaintedText& text)
{
    return QStringLiteral("%1\"%2\" (%3 px) ink %4,%5 %6x%7 in room %8,%9 %10x%11")
        .arg(text.glyph ? QStringLiteral("symbol ") : QString())
        .arg(text.text)
        .arg(text.pixelSize)
        .arg(text.ink.x())
        .arg(text.ink.y())
        .arg(text.ink.width())
        .arg(text.ink.height())
        .arg(text.room.x())
        .arg(text.room.y())
        .arg(text.room.width())
        .arg(text.room.height());
}

// The texts `widget` draws when drawn alone at 2x.
QList<PaintedText> drawnAlone(QWidget& widget)
{
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    PaintedTextLog::open();
    widget.render(&image);
    return PaintedTextLog::close();
}

bool overlaps(const QRectF& a, const QRectF& b)
{
    const QRectF both = a & b;
    return both.width() > slack && both.height() > slack;
}

class TextScaleLayoutTest : public ::testing::TestWithParam<double>
{
protected:
    ~TextScaleLayoutTest() override { TextScale::setHarnessOverride(std::nullopt); }

    const Scene* find(const QString& name) const
    {
        const auto found = std::find_if(all.begin(), all.end(), [&name](const Scene& scene) { return scene.name == name; });
        return found == all.end() ? nullptr : &*found;
    }

    // The texts `name` draws at the scale under test, each once (the renderer may paint a view
    // twice to judge it).
    QList<PaintedText> painted(const Case& c, QList<QRectF>& without)
    {
        const Scene* scene = find(QString::fromLatin1(c.scene));
        if (!scene) {
            ADD_FAILURE() << c.scene << " is not a scene";
            return {};
        }
        if (scene->setUp)
            scene->setUp(context);
        TextScale::setHarnessOverride(GetParam());
        std::unique_ptr<QWidget> view = scene->build(context);
        QList<PaintedText> texts;
        if (view) {
            DesignEnvironment::setDesignKitTheme(view.get(), proofTheme());
            PaintedTextLog::open();
            const Proof proof = renderProof(*view, scene->scheme == ColorScheme::dark,
                                            c.size.isEmpty() ? std::nullopt : std::optional<QSizeF>(c.size));
            texts = PaintedTextLog::close();
            for (const QString& name : c.without)
                for (const QWidget* part : view->findChildren<QWidget*>(name))
                    without << QRectF(QRectF(part->mapTo(view.get(), QPoint(0, 0)), QSizeF(part->size())).topLeft() * 2,
                                     QSizeF(part->size()) * 2);
            EXPECT_TRUE(proof.png) << c.scene << ": " << proof.failure.toStdString();
        }
        view.reset();
        TextScale::setHarnessOverride(std::nullopt);
        if (scene->undo)
            scene->undo(context);
        QList<PaintedText> once;
        QSet<QString> seen;
        for (const PaintedText& text : texts) {
            const QString key = describe(text);
            if (!seen.contains(key)) {
                seen.insert(key);
                once.append(text);
            }
        }
        return once;
    }

    const QList<Scene> all = proofScenes().scenes();
    QTemporaryDir folder;
    MemoryDefaultsStore store;
    SceneContext context{store, folder.path()};
};

TEST_P(TextScaleLayoutTest, NoTextIsCutShortenedOrDrawnOverAnother)
{
    const double rail = BrevixTokens::Metrics::railWidthAt(GetParam());
    MemoryDefaultsStore scaled;
    scaled.setDouble(TextScale::key, GetParam());
    const QSizeF settings(settingsWindowSize(scaled));
    const QStringList files{"hero-shot.png", "team-photo.heic", "studio-wide.jpg", "logo-export.png",
                            "tiny-icon.jpg", "broken.tiff"};
    // The window at its width for the scale (the rail widens with the text), as tall as the proofs
    // show it, and as short as a 1280 x 720 screen leaves it.
    const double window = 1281 + rail - BrevixTokens::Metrics::railWidth;
    // The list's pictures and their output files, each written to a full size and a web one.
    QStringList outputNames;
    for (const char* picture : {"hero-shot", "team-photo", "studio-wide", "logo-export", "tiny-icon", "broken"})
        for (const char* suffix : {"", "-full.jpg", "-web.jpg"})
            outputNames << QString::fromLatin1(picture) + QString::fromLatin1(suffix);
    const auto sortedBy = [&outputNames](const char* sorted) {
        QStringList names = outputNames;
        for (const char* heading : {"ORIGINAL", "COMPRESSED", "SAVED", "STATUS", "NAME"})
            if (std::strcmp(heading, sorted) != 0)
                names << QString::fromLatin1(heading);
        return names;
    };
    const Case cases[] = {
        {"rail-dark", {rail, 2600}},
        {"rail-watermark-dark", {rail, 2600}, {"\u00a9 Tovin & Alsek Photography"}},
        // The list as wide as the window leaves it beside the rail at its least width (the least
        // width grows with the rail).
        {"listview-dark", {980, 560}, files},
        {"topbar-full-dark", {1281, 120}},
        {"prefs-general-whole", {552, 2400}},
        {"prefs-files-whole", {552, 2400}},
        {"prefs-watch-whole", {552, 2400}},
        {"prefs-compression-whole", {552, 2400}},
        // A watched folder's settings open; its destination's long name is shortened in the
        // closed line and in the middle of the example line.
        {"prefs-watch-folder-open", {552, 2400}, {"in Client work \u2192 Compressed for the spring catalogue and the web shop",
                                                 "hero-shot.png \u2192 Compressed for the spring catalogue and the web shop/hero-shot-web.jpg  \u00b7  original \u2192 Done/"}},
        // The whole window at the size the text gives it: the list of panes and what shows of a pane.
        {"prefs-notifications", settings},
        {"prefs-watch-clipboard", settings},
        {"editor-text-dark", {1281 + rail - 300, 2400}},
        // The panel's other kinds of mark, and a mark across the picture (its Angle and Spacing rows).
        {"editor-image-dark", {1281 + rail - 300, 2400}, {"ta-monogram.svg"}},
        {"editor-qr-dark", {1281 + rail - 300, 2400}},
        {"editor-across-repeat-dark", {1281 + rail - 300, 2400}},
        {"app-light", {window, 960}},
        {"app-dark", {window, 960}},
        // The rail scrolls in the short window: its own cases show it whole.
        {"text-200-grid-five-light", {window, 632}, {}, 0, {"rail"}},
        // A picture's crop open: the bar docked in the deck beside the deck's words.
        {"crop-window-dark", {window, 632}, {}, 0, {"rail"}},
        // A selection in the list and in the grid of a short window: the selection bar in the deck,
        // the list's columns; the headings may shorten where the figures gave the names room.
        {"text-200-list-selected-dark", {window, 632}, {"ORIGINAL", "COMPRESSED", "SAVED", "STATUS", "NAME"}, 0, {"rail"}},
        {"text-200-list-selected-light", {window, 632}, {"ORIGINAL", "COMPRESSED", "SAVED", "STATUS", "NAME"}, 0, {"rail"}},
        // Sorted by Compressed: the other figure columns gave it their room first, and its word is whole.
        {"text-200-list-sorted-light", {window, 632}, {"ORIGINAL", "SAVED", "STATUS", "NAME"}, 0, {"rail"}},
        // Several files each, sorted by a figure column: every output line's size and saving is
        // whole, and so is the sorted heading; the names and the other headings may shorten. Tall
        // enough for every row, so that none is cut where the list would scroll.
        {"text-200-list-outputs-original-light", {1281, 1300}, sortedBy("ORIGINAL"), 0, {"rail"}},
        {"text-200-list-outputs-compressed-dark", {1281, 1300}, sortedBy("COMPRESSED"), 0, {"rail"}},
        {"text-200-list-outputs-saved-light", {1281, 1300}, sortedBy("SAVED"), 0, {"rail"}},
        {"text-200-grid-selected-dark", {window, 632}, {}, 0, {"rail"}},
        // The empty window in a short window: the invitation's words wrap inside its room.
        {"text-200-empty-short-light", {window, 632}, {}, 0, {"rail"}},
        {"text-200-empty-short-dark", {window, 632}, {}, 0, {"rail"}},
        // The crop bar's glyphs and the turn panel's buttons, words and readout at the scale.
        {"crop-dark", {900, 620}},
        {"turnpanel-light"},
        {"text-200-about-light"},
        // The activity panel at its own size: its words widen it rather than being cut.
        {"menubar-dark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(int(GetParam())) + " %");
        QList<QRectF> left;
        const QList<PaintedText> texts = painted(c, left);
        ASSERT_FALSE(texts.isEmpty());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const PaintedText& text = texts[i];
            // Drawn wholly outside its room: scrolled away, not cut.
            if (!overlaps(text.ink, text.room) || text.ink.left() < c.from || std::any_of(left.begin(), left.end(), [&text](const QRectF& part) { return part.intersects(text.ink); }))
                continue;
            EXPECT_TRUE(text.room.adjusted(-slack, -slack, slack, slack).contains(text.ink))
                << "cut: " << describe(text).toStdString();
            if (!text.glyph) {
                EXPECT_TRUE(!text.text.contains(QChar(0x2026)) || shortenedOnPurpose(text.text, c.names))
                    << "shortened: " << describe(text).toStdString();
                // 11 is the smallest text size these views use: nothing is shrunk below it to fit.
                EXPECT_GE(text.pixelSize, 11 * GetParam() / 100 - 0.01) << "shrunk: " << describe(text).toStdString();
            }
            for (qsizetype j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(text.device == texts[j].device && overlaps(text.ink, texts[j].ink))
                    << "over each other: " << describe(text).toStdString() << " and "
                    << describe(texts[j]).toStdString();
        }
    }
}

// A picture's crop open in a window as wide as the scale makes it and as short as a 1280 x 720
// screen leaves, and in the window a 1280 x 720 screen holds, from the grid and from the list
// (whose size menu says "Compact"): the crop bar docked in the deck lies whole inside the deck and
// over none of the deck's own parts (the layout switch, the size menu, the count, the eye), whose
// words it would cover. Where it needs the room, the count gives way, then the size menu.
TEST_P(TextScaleLayoutTest, TheCropBarDockedInTheDeckCoversNoneOfTheDecksWords)
{
    const Scene* scene = find(QStringLiteral("crop-window-dark"));
    ASSERT_TRUE(scene);
    const double wide = 1281 + BrevixTokens::Metrics::railWidthAt(GetParam()) - BrevixTokens::Metrics::railWidth;
    for (const char* layout : {"grid", "list"})
        for (const double window : {wide, 1278.0}) {
            SCOPED_TRACE(std::string(layout) + " in " + std::to_string(int(window)));
            store.setString(QStringLiteral("layout"), QString::fromLatin1(layout));
            TextScale::setHarnessOverride(GetParam());
            std::unique_ptr<QWidget> view = scene->build(context);
            ASSERT_TRUE(view);
            DesignEnvironment::setDesignKitTheme(view.get(), proofTheme());
            ASSERT_TRUE(renderProof(*view, true, QSizeF(window, 632)).png);

            const auto* deck = view->findChild<DeckView*>();
            ASSERT_TRUE(deck);
            const auto* bar = deck->findChild<CropBar*>();
            ASSERT_TRUE(bar && bar->isVisibleTo(deck)) << "no crop bar in the deck";
            const auto frame = [deck](const QWidget* w) { return QRect(w->mapTo(deck, QPoint(0, 0)), w->size()); };
            EXPECT_TRUE(deck->rect().contains(frame(bar)));
            int parts = 0;
            for (const QWidget* part : deck->findChildren<QWidget*>()) {
                const bool words = qobject_cast<const QLabel*>(part) || qobject_cast<const QAbstractButton*>(part);
                if (!words || !part->isVisibleTo(deck) || bar->isAncestorOf(part))
                    continue;
                ++parts;
                EXPECT_FALSE(frame(bar).intersects(frame(part)))
                    << "the bar at " << frame(bar).x() << "+" << frame(bar).width() << " covers "
                    << part->metaObject()->className() << " at " << frame(part).x() << "+" << frame(part).width();
            }
            EXPECT_GE(parts, 3) << "the switch's two buttons and the eye at least";
            view.reset();
            TextScale::setHarnessOverride(std::nullopt);
        }
    store.remove(QStringLiteral("layout"));
}

TEST_P(TextScaleLayoutTest, ALongPresetNameIsShortenedInsideItsPopUpAndNeverReachesTheChevron)
{
    // A translation-length name in the rail's preset pop-up, as wide as the rail leaves it.
    TextScale::setHarnessOverride(GetParam());
    const QString name = QStringLiteral("Produktfotos für den Onlineshop (Katalog Herbst/Winter, hohe Qualität)");
    RailPopUpButton button(QStringLiteral("Preset"), store);
    button.setTitle(name);
    const int width = BrevixTokens::Metrics::railWidthAt(GetParam()) - 32;
    button.resize(width, button.sizeHint().height());
    QList<PaintedText> texts = drawnAlone(button);
    // The chevrons are drawn beside the title, and grow with it.
    const qsizetype chevrons = texts.removeIf([](const PaintedText& t) { return t.glyph; });
    EXPECT_EQ(chevrons, 1);
    ASSERT_EQ(texts.size(), 1);
    const PaintedText& title = texts.first();
    EXPECT_TRUE(title.text.endsWith(QChar(0x2026))) << describe(title).toStdString();
    EXPECT_TRUE(name.startsWith(title.text.chopped(1)));
    // Inside the button, short of the chevron at its trailing end.
    EXPECT_GE(title.ink.left(), 0);
    EXPECT_LE(title.ink.right(), 2 * (width - RailPopUpButton::chevronWidthFor(button.font())));
}

TEST_P(TextScaleLayoutTest, ALongChoiceInASettingsRowIsShortenedInsideItsPopUpUnderItsLabel)
{
    // A longer name as a Settings pop-up's choice: at most the row's width, on a line of its own.
    TextScale::setHarnessOverride(GetParam());
    const QString name = QStringLiteral(
        "Produktfotos für den Onlineshop (Katalog Herbst/Winter, hohe Qualität), zugeschnitten für Marktplätze");
    auto* menu = new SettingsMenu(QStringLiteral("Preset"), {{name, QStringLiteral("long")}, {QStringLiteral("Web"), QStringLiteral("web")}},
                                  QStringLiteral("clipboardPresetID"), store, [] { return QVariant(QStringLiteral("long")); },
                                  [](const QVariant&) {});
    PrefsRow row(QStringLiteral("Preset"), std::nullopt, menu, store);
    row.resize(row.sizeHint());
    const QList<PaintedText> texts = drawnAlone(row);
    EXPECT_TRUE(row.plan().controlBelow);
    EXPECT_EQ(menu->geometry(), QRect(0, menu->y(), 487, menu->height()));
    const auto title = std::find_if(texts.begin(), texts.end(), [](const PaintedText& t) { return t.text.endsWith(QChar(0x2026)); });
    ASSERT_NE(title, texts.end());
    EXPECT_TRUE(name.startsWith(title->text.chopped(1))) << describe(*title).toStdString();
    EXPECT_GE(title->ink.left(), 2 * menu->x());
    EXPECT_LE(title->ink.right(), 2 * (menu->x() + menu->width() - RailPopUpButton::chevronWidthFor(menu->faceFont())));
    for (const PaintedText& text : texts)
        EXPECT_TRUE(&text == &*title || !overlaps(text.ink, title->ink)) << describe(text).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Steps, TextScaleLayoutTest, ::testing::ValuesIn(TextScale::steps),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "Percent" + std::to_string(int(info.param));
                         });

}

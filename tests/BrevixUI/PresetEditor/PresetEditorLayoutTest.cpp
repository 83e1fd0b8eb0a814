/*
 * Measures the preset editor's widgets by laying real ones out at fixed widths and comparing
 * positions, heights, font sizes and painted colours. The smaller tests place blocks and rows in a
 * Column, which supplies the theme, the store and the width; the later ones build the footer or
 * the whole window themselves. Geometry is read only after show and processEvents, because layouts
 * settle there. Pixel tests render through Snapshotter at twice the logical size, write the PNG to
 * the proof folder, then decode it and sample it. The text scale comes either from a global
 * override or from the store.
 */
#include "BrevixUI/PresetEditor/MetaCheckRow.h"
#include "BrevixUI/PresetEditor/PresetBlock.h"
#include "BrevixUI/PresetEditor/PresetEditorFooter.h"
#include "BrevixUI/PresetEditor/PresetEditorWindow.h"
#include "BrevixUI/PresetEditor/PresetRow.h"
#include "BrevixUI/PresetEditor/PresetText.h"
#include "BrevixUI/PresetEditor/PresetEditorForm.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixCore/Settings/OutputRows.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/RailControls/RailGroup.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Tokens/Tokens.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/KeyboardFocus.h"

#include "../Snapshot/DesignKitProof.h"

#include "BrevixUI/RailControls/FilledButton.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Built from a throwaway store of its own, so nothing a test writes into its store can change the
// colours that the pixel checks compare against.
Theme appTheme()
{
    return BrevixTokens::theme(Tokens::blueAccent(), MemoryDefaultsStore(), std::nullopt);
}

// A column 656 wide (the editor's 720 less its 32 at each side) holding the given views.
struct Column
{
    // Declared before the host because members are destroyed in reverse order: the host and the
    // widgets in it, which were given this store, go first.
    MemoryDefaultsStore store;
    QWidget host;
    QVBoxLayout* layout;

    Column()
    {
        DesignEnvironment::setDesignKitTheme(&host, appTheme());
        layout = new QVBoxLayout(&host);
        // With no margins and no spacing, each widget's y and height are its own, and the exact
        // sums in the tests hold.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The host is made 900 high, far more than its rows need; without the top alignment the
        // layout could share the spare height among them and the height checks would measure
        // stretch.
        layout->setAlignment(Qt::AlignTop);
        host.setFixedWidth(656);
    }
    void settle()
    {
        // The height must exceed what the tests add, so that no row is squeezed below the height
        // it asks for.
        host.resize(656, 900);
        host.show();
        // Delivers the pending layout and resize events; positions read before this may still be
        // the defaults.
        QCoreApplication::processEvents();
    }
};

// A control for rows whose toggling doesn't matter: it starts on and its callback drops the value.
QWidget* smallSwitch()
{
    return new SettingsSwitch(QStringLiteral("Sharpen"), true, [](bool) {});
}

// Holds the global text scale for one scope and lifts it even when an assertion returns early. The
// destructor clears the override rather than restoring an earlier one, so two of these must not be
// nested: the end of the inner one would drop the outer one too.
struct ScaleOverride
{
    explicit ScaleOverride(double percent) { TextScale::setHarnessOverride(percent); }
    ~ScaleOverride() { TextScale::setHarnessOverride(std::nullopt); }
};

}

TEST(PresetBlock, OnlyBlocksAfterTheFirstCarryTheRuleWithItsGaps)
{
    Column column;
    // The flag after the help marks the first block, and true means no rule widget exists at all.
    // The missing help likewise means no info button, so both accessors return null here.
    auto* first = new PresetBlock("Name", std::nullopt, true, nullptr, new QWidget, column.store);
    auto* second = new PresetBlock("Size", ControlHelp{"Tip", "Full", std::nullopt}, false, nullptr, new QWidget, column.store);
    column.layout->addWidget(first);
    column.layout->addWidget(second);
    column.settle();
    EXPECT_EQ(first->rule(), nullptr);
    EXPECT_EQ(first->group()->infoButton(), nullptr);
    EXPECT_EQ(first->group()->title(), "Name");
    ASSERT_NE(second->rule(), nullptr);
    EXPECT_NE(second->group()->infoButton(), nullptr);
    // The rule widget's height includes the gaps above and below the line, not just the line
    // itself.
    EXPECT_EQ(second->rule()->height(), PresetBlock::ruleAbove + PresetBlock::ruleHeight + PresetBlock::ruleBelow);
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below it:
    // the group starts directly under the rule widget, with no further gap.
    EXPECT_EQ(second->group()->y(), second->rule()->geometry().bottom() + 1);
    EXPECT_EQ(second->rule()->width(), 656);
    // The tag is the rail group's own, from the title.
    EXPECT_EQ(RailGroup::probeTag(second->group()->title(), std::nullopt), "rail.group.size");
}

TEST(PresetRow, IsThirtyTwoHighUnderItsGapAndALongExplanationGrowsIt)
{
    Column column;
    auto* shortRow = new PresetRow("Sharpen after resize", "Crisper.", smallSwitch(), column.store);
    // Twelve copies of a 47-character sentence make 564 characters, enough to wrap onto more than
    // two lines beside the switch.
    QString longDetail;
    for (int i = 0; i < 12; ++i)
        longDetail += QStringLiteral("Brings back the detail that shrinking softens. ");
    auto* longRow = new PresetRow("Sharpen after resize", longDetail, smallSwitch(), column.store);
    column.layout->addWidget(shortRow);
    column.layout->addWidget(longRow);
    column.settle();

    // A short explanation fits within the minimum, so the row is exactly the gap plus that
    // minimum, 12 + 32 = 44.
    EXPECT_EQ(shortRow->height(), PresetRow::topGap + PresetRow::minimumHeight);
    EXPECT_GT(longRow->detail()->lines(longRow->detail()->width()).size(), 2);
    // The text must be at least as high as its wrapping at its actual width needs, or the last
    // lines would be cut off.
    EXPECT_GE(longRow->detail()->height(), longRow->detail()->heightForWidth(longRow->detail()->width()));
    // The margin of 20 asks for growth by real lines of text, not by a pixel of rounding.
    EXPECT_GT(longRow->height(), shortRow->height() + 20);
    // The control stays at the right edge, 16 from the texts.
    EXPECT_EQ(longRow->control()->geometry().right(), 655);
    // The gap is taken from the right edge of the widget that holds the texts, whose geometry is
    // in the same coordinates as the control's; the detail's own x is relative to that holder.
    EXPECT_GE(longRow->control()->x() - (longRow->detail()->parentWidget()->geometry().right() + 1), PresetRow::spacing);
    ASSERT_NE(Tip::of(longRow->control()), nullptr);
    EXPECT_EQ(Tip::of(longRow->control())->content().exemption, QString::fromLatin1(PresetRow::exemption));
}

TEST(PresetRows, TextScaleGrowsTheWordsButNotTheRuleGapsOrMinimumHeight)
{
    // Builds the same three widgets at the given scale and returns plain numbers, since the
    // widgets are gone when it returns. The override is declared before the column, so it is in
    // force while they are built and is lifted only after they are destroyed.
    const auto measure = [](double percent) {
        ScaleOverride scale(percent);
        Column column;
        auto* block = new PresetBlock("Size", std::nullopt, false, nullptr, new QWidget, column.store);
        auto* row = new PresetRow("A", "B", smallSwitch(), column.store);
        auto* check = new MetaCheckRow("Copyright", "Keeps the owner.", true, [](bool) {}, column.store);
        column.layout->addWidget(block);
        column.layout->addWidget(row);
        column.layout->addWidget(check);
        column.settle();
        return std::tuple{block->rule()->height(), row->label()->font().pixelSize(), row->detail()->font().pixelSize(),
                          check->labelFont().pixelSize(), row->height(), check->height()};
    };
    // The names follow the order of the tuple above: the rule's height, three font sizes, then the
    // two row heights.
    const auto [rule1, label1, detail1, check1, row1, checkHeight1] = measure(100);
    const auto [rule2, label2, detail2, check2, row2, checkHeight2] = measure(200);
    // The rule with its gaps is 45 at both scales, so it does not follow the text size.
    EXPECT_EQ(rule1, 45);
    EXPECT_EQ(rule2, 45);
    // The label doubles from 13 to 26 pixels, as the check row's label must too, and the detail
    // reaches 22.
    EXPECT_DOUBLE_EQ(label1, 13);
    EXPECT_DOUBLE_EQ(label2, 26);
    EXPECT_DOUBLE_EQ(detail2, 22);
    EXPECT_DOUBLE_EQ(check2, 26);
    EXPECT_EQ(row1, 12 + 32);
    // At 200 % the texts are taller than 32; the gap above stays 12.
    EXPECT_GT(row2, row1);
    EXPECT_GT(checkHeight2, checkHeight1);
}

TEST(MetaCheckRow, AClickOrSpaceTogglesItAndItIsNamedAndDescribedByItsWords)
{
    Column column;
    // Records each value handed to the owner, so the list shows both how often the callback ran
    // and with what.
    QList<bool> set;
    auto* check = new MetaCheckRow("Location", "Where the photo was taken.", false, [&set](bool on) { set.append(on); },
                                   column.store);
    column.layout->addWidget(check);
    column.settle();
    EXPECT_EQ(check->accessibleName(), "Location");
    EXPECT_EQ(check->accessibleDescription(), "Where the photo was taken.");
    EXPECT_EQ(Tip::of(check)->content().exemption, QString::fromLatin1(MetaCheckRow::exemption));

    // Anywhere on the row, the words included.
    check->clearFocus();
    // Ten pixels from the right edge, x = 646 in a 656-wide row, is far from the box, so this
    // proves that the whole row takes the click.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->width() - 10, check->height() / 2));
    EXPECT_EQ(set, QList<bool>({true}));
    EXPECT_FALSE(check->hasFocus()); // a click leaves the keyboard where it was
    // The click left the focus alone, so the row must be given it before Space is tried.
    ASSERT_TRUE(giveKeyboardFocus(column.host, check));
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_EQ(set, QList<bool>({true, false}));
    // The owner's value is shown without being handed back.
    check->setOn(true);
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(set.size(), 2);

    // The plan is computed from the same fonts, text and width as the live row, so its numbers can
    // be held against the real widget.
    const MetaCheckRow::Layout plan = MetaCheckRow::layout(check->labelFont(), check->detailFont(), check->detail(), 656);
    EXPECT_DOUBLE_EQ(plan.labelTopLeft.y(), MetaCheckRow::gap);
    // The plan's height is fractional and the widget's is whole; rounding up keeps the bottom gap
    // from being shaved.
    EXPECT_EQ(check->height(), int(std::ceil(plan.height)));
    // The detail fits on one line, 14 high here, so what remains below it must equal the gap above
    // the label.
    EXPECT_NEAR(plan.height - (plan.detailTopLeft.y() + 14), MetaCheckRow::gap, 0.01);
}

TEST(MetaCheckRow, IsPaintedGreenWithAWhiteTickWhenOnAndOutlinedWhenOff)
{
    Column column;
    auto* on = new MetaCheckRow("Camera", "Make and lens.", true, [](bool) {}, column.store);
    auto* off = new MetaCheckRow("Location", "Where.", false, [](bool) {}, column.store);
    column.layout->addWidget(on);
    column.layout->addWidget(off);
    column.settle();
    // The image is exactly as high as the two rows together, so the second row starts at the first
    // one's height.
    const std::optional<QByteArray> png = Snapshotter::render(column.host, true, 656, on->height() + off->height());
    ASSERT_TRUE(png);
    QDir().mkpath(TESSARY_PROOF_FOLDER);
    Snapshotter::write(png, TESSARY_PROOF_FOLDER, "preset-checkrows-dark");
    const QImage image = QImage::fromData(*png, "PNG");
    const MetaCheckRow::Layout plan = MetaCheckRow::layout(on->labelFont(), on->detailFont(), on->detail(), 656);
    // Near a corner of the box: green; at the box's centre line the tick is white somewhere.
    const QPoint corner = (plan.box.topLeft() + QPointF(3, 3)).toPoint() * 2;
    // Plan coordinates are logical and the image has twice as many pixels each way, hence the
    // doubling of each sampled point.
    EXPECT_TRUE(DesignKitProof::near(image.pixelColor(corner), BrevixTokens::successGreen(), 12));
    bool white = false;
    // Walks one pixel row across the box just below its middle. One white pixel is enough, because
    // the tick covers only part of that row.
    for (int x = int(plan.box.left() * 2); x < int(plan.box.right() * 2); ++x)
        white = white || DesignKitProof::near(image.pixelColor(x, int(plan.box.center().y() * 2 + 2)), Qt::white, 30);
    EXPECT_TRUE(white);
    // The unchecked row sits directly below, so the same point in its box is the first row's point
    // moved down by that row's height.
    const QPoint offCorner = (plan.box.topLeft() + QPointF(3, 3) + QPointF(0, on->height())).toPoint() * 2;
    // The tolerance is wider than in the check above, which makes this negative check stricter:
    // even a colour roughly like the green fails it.
    EXPECT_FALSE(DesignKitProof::near(image.pixelColor(offCorner), BrevixTokens::successGreen(), 40));
}

TEST(PresetEditorFooter, MeasuredAtTwiceItsSize)
{
    MemoryDefaultsStore store;
    QWidget host;
    DesignEnvironment::setDesignKitTheme(&host, appTheme());
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* footer = new PresetEditorFooter(store);
    layout->addWidget(footer);
    // The forty x characters each become "word ", adding 200 characters, so that the message
    // wraps; the two lines are checked below.
    footer->setProblem(QStringLiteral("Couldn’t write that file. ") + QString(40, QChar('x')).replace("x", "word "));
    // Read after the problem is set, so that the height asked for includes the message.
    host.resize(720, footer->sizeHint().height());
    host.show();
    QCoreApplication::processEvents();

    // The row starts at y = 1 because the rule takes the first pixel row of the footer.
    EXPECT_EQ(footer->buttonRow()->geometry(), QRect(0, 1, 720, 64));
    const QList<QAbstractButton*> order = {footer->duplicateButton(), footer->exportButton(), footer->importButton(),
                                       footer->cancelButton(), footer->saveButton()};
    const QStringList titles = {"Duplicate", "Export…", "Import…", "Cancel", "Save preset"};
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i]->text(), titles[i]);
    EXPECT_EQ(footer->duplicateButton()->x(), 32);
    // QRect::right() is the last column inside the button; one more leaves it and 8 is the gap
    // between neighbours.
    EXPECT_EQ(footer->exportButton()->x(), footer->duplicateButton()->geometry().right() + 1 + 8);
    // With 32 of padding the last column inside is 720 - 32 - 1 = 687.
    EXPECT_EQ(footer->saveButton()->geometry().right(), 720 - 32 - 1);
    EXPECT_EQ(footer->saveButton()->x(), footer->cancelButton()->geometry().right() + 1 + 8);
    // The line's geometry is relative to its parent, so the parent's position is added to get
    // footer coordinates.
    const QRect problem = footer->problemLine()->geometry().translated(footer->problemLine()->parentWidget()->pos());
    EXPECT_EQ(problem.x(), 32);
    EXPECT_EQ(problem.width(), 720 - 64);
    EXPECT_EQ(footer->height() - (problem.bottom() + 1), 12);
    EXPECT_EQ(footer->problemLine()->lines(problem.width()).size(), 2);

    const std::optional<QByteArray> png = Snapshotter::render(host, true, 720, footer->height());
    ASSERT_TRUE(png);
    QDir().mkpath(TESSARY_PROOF_FOLDER);
    Snapshotter::write(png, TESSARY_PROOF_FOLDER, "preset-footer-dark");
    const QImage image = QImage::fromData(*png, "PNG");
    // Confirms the doubled scale before any pixel is read, since the sample points below depend on
    // it.
    ASSERT_EQ(image.width(), 1440);
    const ThemedColor colours{appTheme(), true};
    // Rows 0 and 1 are the 1 pt rule over the panel; row 2 is the panel.
    const QColor panel = colours("panel");
    EXPECT_TRUE(DesignKitProof::near(image.pixelColor(700, 4), panel));
    EXPECT_FALSE(DesignKitProof::near(image.pixelColor(700, 0), panel));
    EXPECT_FALSE(DesignKitProof::near(image.pixelColor(700, 1), panel));
    // The save button is the success green.
    const QPoint save = footer->saveButton()->geometry().center() * 2;
    // Fusion shades the fill; it stays clearly green.
    bool green = false;
    // Scans 80 pixels across the button, slightly above its centre. One clearly green pixel is
    // enough, so pixels covered by the caption don't matter.
    for (int x = save.x() - 40; x < save.x() + 40; ++x) {
        const QColor c = image.pixelColor(x, save.y() - 10);
        green = green || (c.green() > c.red() + 60 && c.green() > c.blue() + 20);
    }
    EXPECT_TRUE(green);
}

TEST(PresetEditorProof, AtTwiceTheTextSizeTheWindowKeepsItsWidthAndNothingIsCutOrPushedOut)
{
    MemoryDefaultsStore store;
    // Here the scale goes through the window's own store instead of the override, and must be
    // there before the window is built with it.
    store.setDouble(TextScale::key, 200);
    CompressionSettings settings;
    // Several outputs, find and replace, and the open advanced part bring up many sections at
    // once, so more texts and controls have a chance to overflow.
    settings.outputs = OutputRows::starters();
    settings.naming.style = NamingRule::Style::findReplace;
    settings.naming.find = QStringLiteral("IMG_");
    settings.naming.replacement = QStringLiteral("shoot-");
    PresetEditorWindow window(QStringLiteral("Client delivery"), settings, true, nullptr, nullptr, nullptr, store);
    DesignEnvironment::setDesignKitTheme(&window, appTheme());
    const int height = 3200;
    window.resize(PresetEditorWindow::contentWidth, height);
    window.show();
    QCoreApplication::processEvents();
    // Doubled texts raise the minimum widths of their widgets, and a minimum above the content
    // width would push the window wider than asked.
    EXPECT_EQ(window.width(), PresetEditorWindow::contentWidth);

    // Every text shows all its lines, and every control stays inside the 656-wide column.
    const int left = PresetEditorWindow::columnSidePadding;
    const int right = PresetEditorWindow::contentWidth - PresetEditorWindow::columnSidePadding;
    QWidget* column = window.form()->nameField()->parentWidget();
    for (PresetText* text : column->findChildren<PresetText*>()) {
        // Hidden or zero-width texts have no meaningful layout to measure.
        if (!text->isVisibleTo(&window) || text->width() == 0)
            continue;
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << text->text().toStdString();
        // The texts sit at different depths, so each is mapped to the window before it is compared
        // with the column's edges.
        const QRect box(text->mapTo(&window, QPoint(0, 0)), text->size());
        EXPECT_GE(box.left(), left) << text->text().toStdString();
        EXPECT_LE(box.right() + 1, right) << text->text().toStdString();
    }
    for (PresetRow* row : column->findChildren<PresetRow*>()) {
        // The control is mapped in the same way, since its own position is relative to its parent.
        const QRect control(row->control()->mapTo(&window, QPoint(0, 0)), row->control()->size());
        EXPECT_LE(control.right() + 1, right) << row->label()->text().toStdString();
        // The label keeps its room beside the control.
        EXPECT_GE(control.left() - (row->label()->mapTo(&window, QPoint(row->label()->width(), 0)).x()),
                  PresetRow::spacing)
            << row->label()->text().toStdString();
    }
    const std::optional<QByteArray> png = Snapshotter::render(window, true, PresetEditorWindow::contentWidth, height);
    ASSERT_TRUE(png);
    QDir().mkpath(TESSARY_PROOF_FOLDER);
    Snapshotter::write(png, TESSARY_PROOF_FOLDER, "preset-full-dark-200");
    const QImage image = QImage::fromData(*png, "PNG");
    EXPECT_EQ(image.width(), 2 * PresetEditorWindow::contentWidth);
}

TEST(PresetEditorColumn, EndsAtItsLastSectionAndItsPaddingWithAndWithoutOutputsAndAdvanced)
{
    CompressionSettings withOutputs;
    withOutputs.outputs = OutputRows::starters();
    // Each state changes which sections show, and so where the column should end.
    const struct
    {
        const char* state;
        CompressionSettings settings;
        bool advanced;
    } states[] = {
        {"one output, Advanced closed", CompressionSettings(), false},
        {"several outputs", withOutputs, false},
        {"Advanced open", CompressionSettings(), true},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.state);
        MemoryDefaultsStore store;
        PresetEditorWindow window(QStringLiteral("Client delivery"), state.settings, state.advanced, nullptr, nullptr,
                                  nullptr, store);
        DesignEnvironment::setDesignKitTheme(&window, appTheme());
        window.resize(PresetEditorWindow::contentWidth, 700);
        window.show();
        QCoreApplication::processEvents();
        auto* column = window.findChild<QWidget*>(QStringLiteral("presetColumn"));
        ASSERT_TRUE(column);
        int last = 0;
        // Only direct children count, since the geometry of deeper widgets is relative to other
        // parents. Hidden sections are skipped because they may keep an old position; the result
        // is the lower edge of the lowest visible one.
        for (QWidget* child : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(column))
                last = std::max(last, child->geometry().bottom() + 1);
        }
        // Without a visible child the check below would compare the height with the bare padding.
        ASSERT_GT(last, 0);
        // A taller column would leave empty scroll space after the last section, and a shorter one
        // would cut into its padding.
        EXPECT_EQ(column->height(), last + PresetEditorWindow::columnEndPadding);
    }
}

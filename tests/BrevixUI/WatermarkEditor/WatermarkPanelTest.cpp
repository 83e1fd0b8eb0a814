// The side panel: nothing but its background without an edit, the bindings' fallback, where the
// two kinds of problem show and what clears them, switching the kind through the Kind control,
// the text section's switches, and a still panel that does not scroll.
#include "WatermarkEditorFixture.h"

#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/Notices/NoticeAnnouncer.h"
#include "BrevixUI/QueueList/ScrollIfInteractive.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/RailControls/RailGroup.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/WatermarkEditor/EditedMark.h"
#include "BrevixUI/WatermarkEditor/EditorProblemLine.h"
#include "DesignKit/Look/PaintedTextLog.h"
#include "BrevixUI/WatermarkEditor/LogoChoosing.h"
#include "BrevixUI/WatermarkEditor/WatermarkKindSection.h"
#include "BrevixUI/WatermarkEditor/WatermarkNameField.h"
#include "BrevixUI/WatermarkEditor/WatermarkPanel.h"
#include "BrevixUI/WatermarkEditor/WatermarkTextSection.h"

#include <QLineEdit>
#include <QTest>

// Adds an open panel and a record of the announcements to the shared fixture. A test starts an
// edit on the model, calls open, and then changes the mark through edit, which refreshes the panel
// at once. The panel refers to the model; as a member of the derived class it is destroyed before
// the model is.
class WatermarkPanelTest : public WatermarkEditorFixture {
protected:
    std::unique_ptr<WatermarkPanel> panel;
    QStringList said;

    void SetUp() override
    {
        // The base builds the model, so it has to run first. The recorder then collects every
        // announced sentence of the test in order, and the list is not emptied between steps.
        WatermarkEditorFixture::SetUp();
        NoticeAnnouncer::setRecorder([this](const QString& sentence) { said.append(sentence); });
    }
    // The recorder captures this fixture, so it must not outlive the test.
    void TearDown() override { NoticeAnnouncer::setRecorder({}); }

    // A second call replaces the panel, so pointers to parts of the earlier one are no longer
    // valid.
    void open(bool interactive = true)
    {
        panel = std::make_unique<WatermarkPanel>(*model, interactive);
        themed(panel.get());
        panel->resize(300, 900);
        panel->show();
    }
    // Needs an open edit, because the copy is dereferenced without a check. The change is made on
    // that copy and written back in one go, so the model sees several changed fields as a single
    // new value.
    void edit(const std::function<void(WatermarkEditing&)>& change)
    {
        std::optional<WatermarkEditing> editing = model->editingWatermark();
        change(*editing);
        model->setEditingWatermark(editing);
        panel->refreshNow();
    }
    // The panel at 2x into the proofs folder, to be looked at.
    void proof(const char* name)
    {
        QTest::qWait(20); // the layouts' pending requests
#ifdef TESSARY_PROOF_FOLDER
        QPixmap twice(panel->size() * 2);
        twice.setDevicePixelRatio(2);
        panel->render(&twice);
        QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
        twice.save(QStringLiteral(TESSARY_PROOF_FOLDER "/") + QString::fromLatin1(name) + QStringLiteral(".png"));
#else
        (void)name;
#endif
    }
    // Saves through the model as Done does, without needing a top bar. When the save is refused
    // the edit stays open, and the refresh brings the problem into the panel.
    void done()
    {
        model->watermarkEditing().saveEditedWatermark();
        panel->refreshNow();
    }
};

TEST_F(WatermarkPanelTest, WithoutAnEditOnlyTheBackgroundAndTheBindingsReadTheFallback)
{
    open();
    EXPECT_FALSE(panel->groups()->isVisible());
    // The binding looks the edit up at each use. Without one it reads a fallback mark, and a write
    // is dropped: it must neither start an edit nor change what the fallback reads next.
    const RailBinding<QString> text = EditedMark::field(*model, &Watermark::text);
    EXPECT_EQ(text.get(), "© Your name");
    text.set(QStringLiteral("ignored"));
    EXPECT_FALSE(model->editingWatermark());
    EXPECT_EQ(text.get(), "© Your name");

    model->watermarkEditing().newWatermark();
    panel->refreshNow();
    EXPECT_TRUE(panel->groups()->isVisible());
    const RailBinding<double> opacity = EditedMark::field(*model, &Watermark::opacity);
    opacity.set(0.4);
    EXPECT_EQ(model->editingWatermark()->mark.opacity, 0.4);
}

TEST_F(WatermarkPanelTest, AnEmptyNameIsOutlinedAndExplainedUntilALetterIsTyped)
{
    model->watermarkEditing().newWatermark();
    open();
    // The text is filled in so that the empty name is the only problem the save can find.
    edit([](WatermarkEditing& e) {
        e.name.clear();
        e.mark.text = QStringLiteral("© Studio");
    });
    WatermarkNameField* name = panel->nameField();
    // Taken before there is a problem and compared again once the line has words: the room under
    // the name is reserved from the start, so the fields below do not jump.
    const int lineHeight = name->problemLine()->height();
    EXPECT_FALSE(name->outline()->isVisible());
    done();
    EXPECT_TRUE(name->outline()->isVisible());
    EXPECT_EQ(name->problemLine()->text(), "A watermark needs a name.");
    EXPECT_EQ(said, QStringList{"A watermark needs a name."});
    // A problem with the name belongs to the name field alone; the line under the kind section has
    // to stay hidden.
    EXPECT_FALSE(panel->kindSection()->problemLine()->isVisible());
    EXPECT_EQ(name->problemLine()->height(), lineHeight);
    proof("watermark-panel-name-problem");

    // The same text again touches nothing; a letter clears the outline and the line.
    model->watermarkEditing().setEditingName(QString());
    panel->refreshNow();
    EXPECT_TRUE(name->outline()->isVisible());
    // Typed into the real line edit, so the letter has to pass through the field and its binding
    // before the model holds "S" and drops the problem.
    QTest::keyClicks(name->field()->editor(), "S");
    panel->refreshNow();
    EXPECT_EQ(model->editingWatermark()->name, "S");
    EXPECT_FALSE(name->outline()->isVisible());
    EXPECT_FALSE(name->problemLine()->text());
}

TEST_F(WatermarkPanelTest, SpacesOnlyTextIsAContentProblemUnderTheKindsSection)
{
    model->watermarkEditing().newWatermark();
    open();
    // The name is valid this time. Three spaces are not an empty string, yet they have to count as
    // no text, so the problem is about the content.
    edit([](WatermarkEditing& e) {
        e.name = QStringLiteral("Studio");
        e.mark.text = QStringLiteral("   ");
    });
    done();
    EditorProblemLine* content = panel->kindSection()->problemLine();
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(content->text(), "A watermark needs some text or a logo.");
    EXPECT_FALSE(panel->nameField()->problemLine()->text());
    EXPECT_FALSE(panel->nameField()->outline()->isVisible());
    EXPECT_TRUE(model->editingWatermark());
    EXPECT_EQ(said, QStringList{"A watermark needs some text or a logo."});
    // Under the section: the line is the group's last part.
    QWidget* text = panel->kindSection()->section(Watermark::Kind::text);
    EXPECT_GT(content->y(), text->y());
    proof("watermark-panel-content-problem");

    // Giving the mark real text removes the problem, and this line then disappears altogether,
    // unlike the one under the name, which keeps its height.
    edit([](WatermarkEditing& e) { e.mark.text = QStringLiteral("© Studio"); });
    EXPECT_FALSE(content->isVisible());
}

// A logo that cannot be read is refused with the whole sentence, also for a long file name and at
// twice the text size: the line wraps in the 300-wide panel and the panel gives it the room.
TEST_F(WatermarkPanelTest, ALogosRefusalShowsItsWholeSentenceAtEveryTextSize)
{
    const QString name = QStringLiteral("studio-logo-final-version-for-the-spring-catalogue-2024a.png");
    // Guards the length the test depends on: a shorter name might fit without putting the wrapping
    // to work.
    ASSERT_EQ(name.size(), 60);
    const QString refusal = LogoChoosing::refusal(QStringLiteral("/somewhere/") + name);
    int linesAtFull = 0;
    for (const double percent : {100.0, 200.0}) {
        SCOPED_TRACE(percent);
        // Written before open, because the theme is built from the store when the panel is opened.
        store->setDouble(QStringLiteral("textScalePercent"), percent);
        model->watermarkEditing().newWatermark();
        open();
        edit([](WatermarkEditing& e) { e.mark.kind = Watermark::Kind::image; });
        model->watermarkEditing().setWatermarkProblem(AppModel::WatermarkProblem::content(refusal));
        panel->refreshNow();
        QTest::qWait(20);
        EditorProblemLine* line = panel->kindSection()->problemLine();
        ASSERT_TRUE(line->isVisible());
        // Asked for at the width the line really has in the panel, so these are the breaks of the
        // shown layout.
        const QStringList drawn = line->shownLines(line->width());
        // Every word, in order, nothing cut: the lines put together are the sentence.
        EXPECT_EQ(drawn.join(QString()).remove(' '), QString(refusal).remove(' '));
        EXPECT_FALSE(drawn.join(QString()).contains(QChar(0x2026)));
        EXPECT_GT(drawn.size(), 1);
        // The panel is 300 wide with a margin of 20 on each side, which leaves 300 - 40 = 260 for
        // the line. A long file name may not push it wider.
        EXPECT_LE(line->width(), 260);
        // The layout has to give the line at least the height its wrapped text needs at this
        // width, or the last lines would be cut.
        EXPECT_GE(line->height(), line->heightForWidth(line->width()));
        if (percent == 100)
            linesAtFull = int(drawn.size());
        else
            EXPECT_GT(drawn.size(), linesAtFull);
        proof(percent == 100 ? "watermark-panel-logo-refusal" : "watermark-panel-logo-refusal-200");
        // Ends the edit so that the next text size starts with a new watermark and a new panel.
        model->setEditingWatermark(std::nullopt);
    }
}

// One refusal after another, shown: a short one, then one with a 70-character file name. The
// line takes the height of its new sentence, so every drawn line lies inside it (the second one
// was cut at the bottom where the line kept the first one's height).
TEST_F(WatermarkPanelTest, ALongerRefusalAfterAShortOneTakesItsOwnHeightAndNoLineIsCut)
{
    // Replacing one letter by a hyphen keeps the 66 characters, and the ending adds 4 to make 70.
    // After the hyphen come 45 letters without a natural place to break, which is harder to wrap
    // than ordinary words.
    const QString longName = QString(66, QLatin1Char('n')).replace(20, 1, QLatin1Char('-')) + QStringLiteral(".svg");
    ASSERT_EQ(longName.size(), 70);
    for (const double percent : {100.0, 200.0}) {
        SCOPED_TRACE(percent);
        store->setDouble(QStringLiteral("textScalePercent"), percent);
        model->watermarkEditing().newWatermark();
        open();
        edit([](WatermarkEditing& e) { e.mark.kind = Watermark::Kind::image; });
        EditorProblemLine* line = panel->kindSection()->problemLine();
        // The order matters: the same line shows the short refusal first, so the long one has to
        // replace a height that was already settled.
        for (const QString& file : {QStringLiteral("notes.png"), longName}) {
            model->watermarkEditing().setWatermarkProblem(
                AppModel::WatermarkProblem::content(LogoChoosing::refusal(QStringLiteral("/somewhere/") + file)));
            panel->refreshNow();
            QTest::qWait(20);
            ASSERT_TRUE(line->isVisible());
            // Equal, not merely large enough, so a line that kept a greater height from before
            // would fail as well.
            EXPECT_EQ(line->height(), line->heightForWidth(line->width())) << file.toStdString();
            QImage image(line->size() * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(Qt::transparent);
            // The log is opened just before the line is drawn and closed right after, so it holds
            // the text of this line only.
            PaintedTextLog::open();
            line->render(&image);
            const QList<PaintedText> drawn = PaintedTextLog::close();
            ASSERT_FALSE(drawn.isEmpty());
            // Ink is compared with the room for each piece of text, with the room widened by 1.5
            // on every side. Ink that reaches further out than that counts as cut.
            for (const PaintedText& text : drawn)
                EXPECT_TRUE(text.room.adjusted(-1.5, -1.5, 1.5, 1.5).contains(text.ink)) << "cut: " << text.text.toStdString();
        }
        model->setEditingWatermark(std::nullopt);
    }
}

TEST_F(WatermarkPanelTest, TheKindSwitchKeepsTheTextAndResetsTheQRSizes)
{
    model->watermarkEditing().newWatermark();
    open();
    // 0.3 and 0.5 differ from the 0.18 and 0.7 expected at the end, so a switch that forgot to
    // reset them would be noticed.
    edit([](WatermarkEditing& e) {
        e.mark.text = QStringLiteral("© Studio");
        e.mark.widthShare = 0.3;
        e.mark.opacity = 0.5;
    });
    WatermarkKindSection* kind = panel->kindSection();
    EXPECT_EQ(kind->kindSwitch()->words(), (QStringList{"Text", "Image", "QR"}));
    // Choices are counted from 0 in the order of the words, so 2 is QR and 0 is Text.
    kind->kindSwitch()->pressChoice(2);
    panel->refreshNow();
    const Watermark qr = model->editingWatermark()->mark;
    EXPECT_EQ(qr.kind, Watermark::Kind::qr);
    EXPECT_EQ(qr.initialsFont, "Didot-Bold");
    EXPECT_FALSE(qr.isAcross);
    EXPECT_TRUE(kind->section(Watermark::Kind::qr)->isVisible());
    EXPECT_FALSE(kind->section(Watermark::Kind::text)->isVisible());

    kind->kindSwitch()->pressChoice(0);
    panel->refreshNow();
    const Watermark back = model->editingWatermark()->mark;
    // The text survives the way to QR and back, while the width and the opacity return to the
    // values for text.
    EXPECT_EQ(back.text, "© Studio");
    EXPECT_EQ(back.widthShare, 0.18);
    EXPECT_EQ(back.opacity, 0.7);
    EXPECT_TRUE(kind->section(Watermark::Kind::text)->isVisible());
    EXPECT_FALSE(kind->section(Watermark::Kind::qr)->isVisible());
    // Image was never chosen in this test, so there is no section for it, and a caller has to
    // expect null for a kind not yet shown.
    EXPECT_EQ(kind->section(Watermark::Kind::image), nullptr);
}

TEST_F(WatermarkPanelTest, TheTextSectionsSwitchesWriteAndFollowTheMark)
{
    model->watermarkEditing().newWatermark();
    open();
    // The cast is not checked at run time: it relies on the text kind having this section type,
    // and the assertion below catches only a null.
    auto* section = static_cast<WatermarkTextSection*>(panel->kindSection()->section(Watermark::Kind::text));
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->shadowSwitch()->isOn());
    // One switch is tested in each direction: the click has to reach the model, and a change made
    // in the model has to reach the other switch after a refresh.
    section->shadowSwitch()->click();
    EXPECT_FALSE(model->editingWatermark()->mark.shadow);
    edit([](WatermarkEditing& e) { e.mark.writesMetadata = false; });
    EXPECT_FALSE(section->metadataSwitch()->isOn());
}

TEST_F(WatermarkPanelTest, OnlyAnInteractivePanelScrolls)
{
    model->watermarkEditing().newWatermark();
    open(false);
    EXPECT_FALSE(panel->scroller()->scrolls());
    // Without scrolling, the first group sits at the panel's margin of 20 by 20.
    EXPECT_EQ(panel->nameGroup()->mapTo(panel.get(), QPoint(0, 0)), QPoint(20, 20));
    open(true);
    EXPECT_TRUE(panel->scroller()->scrolls());
}

TEST_F(WatermarkPanelTest, TheGroupsInOrderWithTheirTitles)
{
    model->watermarkEditing().newWatermark();
    open();
    EXPECT_EQ(panel->nameGroup()->title(), "Name");
    EXPECT_EQ(panel->kindGroup()->title(), "Watermark type");
    EXPECT_EQ(panel->positionGroup()->title(), "Position");
    // The order is read from the positions in the laid-out panel, so it holds for what is shown
    // and not just for the order of creation.
    EXPECT_LT(panel->nameGroup()->y(), panel->kindGroup()->y());
    EXPECT_LT(panel->kindGroup()->y(), panel->positionGroup()->y());
    EXPECT_EQ(panel->nameField()->field()->objectName(), "editor.watermark.name");
    EXPECT_EQ(panel->nameField()->field()->name(), "Watermark name");
}

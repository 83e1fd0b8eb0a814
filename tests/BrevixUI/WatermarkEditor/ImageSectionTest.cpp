// The logo kind's section over a model with an edit open: which rows show for which logo, what a
// chosen file becomes in the mark, the refusal, a cancel, and a read that ends after the editor
// closed or after a newer choice.
#include "LogoQRFixture.h"

#include "BrevixUI/AppModel/AppModelWatermarks.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/Look/KeyboardReturn.h"
#include "BrevixUI/RailControls/RailGhostButton.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/WatermarkEditor/ImageSection.h"
#include "BrevixUI/WatermarkEditor/LogoBadge.h"
#include "BrevixUI/WatermarkEditor/LogoChoosing.h"
#include "BrevixUI/WatermarkEditor/LogoNameLine.h"
#include "Platform/ImageIO/ImageSource.h"
#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

// Drives ImageSection through its buttons and switches, and LogoChoosing directly, then reads the
// outcome from the model's mark and the section's rows. A test opens a mark, builds the section on
// that model and acts; choose() queues the panel's answer, clicks, waits for the read and syncs
// the widgets. open() replaces the model, so a section has to be built after it and be gone before
// the next call, which the loops get by declaring the section inside their bodies. The two tests
// of late reads use no section and hold the futures themselves.
const QByteArray svgBytes = QByteArrayLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>");

// The tests count on the starter having no picture: with one, choose() would click "Change…"
// instead, and the empty rows would not show.
Watermark logoMark()
{
    Watermark mark = Watermark::starter(Watermark::Kind::image);
    mark.kind = Watermark::Kind::image;
    return mark;
}

// Decodes the stored bytes, so the size is that of the picture itself. Bytes that do not decode
// give an invalid QSize, which equals none of the expected sizes, so the comparison fails without
// a crash.
QSize pictureSize(const QByteArray& bytes)
{
    const auto source = ImageSource::fromData(bytes);
    return source ? QSize(source->pixelWidth(), source->pixelHeight()) : QSize();
}

}

class ImageSectionTest : public LogoQRFixture
{
protected:
    QString write(const QString& name, const QByteArray& bytes) { return PictureFixtures::write(dir.filePath(name), bytes); }

    // Clicks "Choose a picture…" (or "Change…") with `path` queued in the panel, and waits for the read.
    void choose(ImageSection& section, const std::optional<QString>& path)
    {
        // Queued before the click, because the panel answers with a cancel once its queue has run
        // out.
        dialogs->answers.push_back(path);
        RailGhostButton* button = section.plan().hasImage ? section.changeButton() : section.chooseButton();
        button->click();
        // A failed ASSERT leaves only this helper, not the test that called it, and then the sync
        // below is skipped too.
        ASSERT_TRUE(finishes(section.reading()));
        // The read may have changed the mark; the widgets are brought in line here so that callers
        // can check the rows at once.
        section.syncNow();
    }

    // GoogleTest builds a new fixture for each test, so each test starts with an empty folder,
    // which is removed with its files at the end.
    QTemporaryDir dir;
};

TEST_F(ImageSectionTest, WithoutAPictureOnlyTheChooserAndItsHintShow)
{
    open(logoMark());
    ImageSection section(*model);
    EXPECT_FALSE(section.plan().hasImage);
    EXPECT_FALSE(section.emptyRows()->isHidden());
    EXPECT_TRUE(section.logoRows()->isHidden());
    // The section is never shown, so isVisible() would be false for everything. isHidden() reads a
    // widget's own flag, while isVisibleTo() also counts a hidden parent between the switch and
    // the section.
    EXPECT_FALSE(section.shadowSwitch()->isVisibleTo(&section));
    EXPECT_EQ(section.chooseButton()->text(), QStringLiteral("Choose a picture…"));
    EXPECT_EQ(section.objectName(), QStringLiteral("editor.watermark.imageSection"));
}

TEST_F(ImageSectionTest, AChosenPictureIsStoredAsAPngAtMost2400Wide)
{
    struct Case
    {
        QString file;
        QByteArray bytes;
        QSize stored;
    };
    // 4800 × 1200 is halved to 2400 × 600. 3000 × 1 shrinks by 0.8, where the height would come to
    // 0.8 but has to stay at 1, never 0. 800 × 400 is under the limit and keeps its size, though
    // the JPEG still becomes a PNG.
    const QList<Case> cases = {
        {QStringLiteral("banner.png"), PictureFixtures::png(PictureFixtures::quadrants(4800, 1200)), QSize(2400, 600)},
        {QStringLiteral("line.png"), PictureFixtures::png(PictureFixtures::quadrants(3000, 1)), QSize(2400, 1)},
        {QStringLiteral("photo.jpg"), PictureFixtures::jpeg(PictureFixtures::quadrants(800, 400)), QSize(800, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        open(logoMark());
        ImageSection section(*model);
        choose(section, write(c.file, c.bytes));
        ASSERT_TRUE(mark().image);
        EXPECT_EQ(pictureSize(*mark().image), c.stored);
        // The hex escape ends at "P", which is no hex digit, so this is the byte 0x89 and then
        // "PNG", the start of a PNG file. It shows that the JPEG was encoded anew and not just
        // given another type.
        EXPECT_TRUE(mark().image->startsWith("\x89PNG"));
        // The name stays that of the chosen file: for photo.jpg the line reads "photo.jpg" beside
        // a "PNG" badge.
        EXPECT_EQ(mark().imageName, c.file);
        EXPECT_EQ(mark().imageType, QStringLiteral("public.png"));
        EXPECT_EQ(section.badge()->text(), QStringLiteral("PNG"));
        EXPECT_EQ(section.nameLine()->text(), c.file);
        EXPECT_FALSE(section.logoRows()->isHidden());
        EXPECT_TRUE(section.emptyRows()->isHidden());
        EXPECT_FALSE(section.dropWhiteRow()->isHidden());
    }
}

// Takes the mark after the load, puts the old logo fields back into the copy and compares the
// whole with the mark from before. A change to any other field that the comparison covers makes it
// fail, without a check for each.
TEST_F(ImageSectionTest, ANewLogoChangesOnlyTheLogoFields)
{
    Watermark before = logoMark();
    before.position = Watermark::Position::topLeft;
    before.widthShare = 0.3;
    before.shadow = false;
    open(before);
    ImageSection section(*model);
    choose(section, write(QStringLiteral("mark.svg"), svgBytes));
    Watermark expected = mark();
    expected.image = before.image;
    expected.imageName = before.imageName;
    expected.imageType = before.imageType;
    expected.libraryID = before.libraryID; // the edit links the mark to its row when it opens
    EXPECT_EQ(expected, before);
    // An SVG is kept byte for byte, unlike the pixel pictures above, which are stored as PNG.
    EXPECT_EQ(mark().image, svgBytes);
    EXPECT_EQ(mark().imageType, QStringLiteral("public.svg-image"));
}

TEST_F(ImageSectionTest, AFileThatIsNotWhatItsNameSaysIsRefusedWithTheProblemLine)
{
    // A FIFO under a picture's name (the panel hands it back) is refused without being opened, so
    // nothing waits for a writer that never comes; so is one under a vector logo's name.
    const QByteArray fifo;
    // The first file does hold an SVG, but only after 4096 spaces; the second holds an SVG under a
    // PDF's name, and the third is plain text under a PNG's.
    const QList<QPair<QString, QByteArray>> files = {
        {QStringLiteral("late.svg"), QByteArray(4096, ' ') + svgBytes},
        {QStringLiteral("x.pdf"), svgBytes},
        {QStringLiteral("notes.png"), QByteArrayLiteral("not a picture")},
        {QStringLiteral("pipe.png"), fifo},
        {QStringLiteral("pipe.svg"), fifo},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name.toStdString());
        open(logoMark());
        ImageSection section(*model);
        // Taken from the open edit and not from logoMark(), since opening gives the mark its
        // libraryID.
        const Watermark before = mark();
        const bool isFifo = name.startsWith(QStringLiteral("pipe"));
        // mkfifo() fails on a path that exists, so the pipe names in the list have to differ. The
        // empty bytes of these cases are never written.
        if (isFifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(name)).constData(), 0600), 0);
        choose(section, isFifo ? dir.filePath(name) : write(name, bytes));
        EXPECT_EQ(mark(), before);
        ASSERT_TRUE(model->watermarkEditing().watermarkProblem());
        EXPECT_EQ(model->watermarkEditing().watermarkProblem()->kind, AppModel::WatermarkProblem::Kind::content);
        // The message names the file without its folder, as in "x.pdf isn’t an image this app can
        // open."
        EXPECT_EQ(model->watermarkEditing().watermarkProblem()->message,
                  name + QStringLiteral(" isn’t an image this app can open."));
        // The next edit of the mark clears it.
        section.shadowSwitch()->click();
        EXPECT_FALSE(model->watermarkEditing().watermarkProblem());
    }
}

// "Change…" takes the place of "Choose a picture…" once the picture is read: the keys that chose
// it go on to "Change…", not to the next stop of the panel (the turn buttons further down).
TEST_F(ImageSectionTest, TheKeysThatChoseAPictureGoOnToChange)
{
    KeyboardReturn::install();
    open(logoMark());
    QWidget panel;
    auto* column = new QVBoxLayout(&panel);
    auto* section = new ImageSection(*model, &panel);
    column->addWidget(section);
    // Gives the focus somewhere else to go: when a focused widget is hidden, Qt moves the focus to
    // the next stop, which could be this button.
    column->addWidget(new QPushButton(QStringLiteral("Turn left"), &panel));
    panel.show();
    // hasFocus() is true only in the active window, so the check at the end means nothing before
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    section->chooseButton()->setFocus(Qt::TabFocusReason);
    choose(*section, write(QStringLiteral("logo.png"), PictureFixtures::png(PictureFixtures::quadrants(40, 20))));
    ASSERT_TRUE(section->plan().hasImage);
    EXPECT_TRUE(section->changeButton()->hasFocus());
}

TEST_F(ImageSectionTest, ACancelledPanelChangesNothing)
{
    open(logoMark());
    ImageSection section(*model);
    // A copy of the whole edit, not just its mark, so a cancel may not touch the rest of the edit
    // either.
    const WatermarkEditing before = *model->editingWatermark();
    // No file is read here, yet choose() still requires reading() to count as finished.
    choose(section, std::nullopt);
    EXPECT_EQ(*model->editingWatermark(), before);
    EXPECT_FALSE(model->watermarkEditing().watermarkProblem());
    ASSERT_EQ(dialogs->requests.size(), 1u);
    EXPECT_EQ(dialogs->requests[0].prompt, QStringLiteral("Choose"));
    EXPECT_TRUE(dialogs->requests[0].handsBackOtherFiles);
}

TEST_F(ImageSectionTest, AReadThatEndsAfterTheEditorClosedIsDropped)
{
    open(logoMark());
    const QFuture<void> reading = LogoChoosing::load(*model, write(QStringLiteral("mark.svg"), svgBytes));
    model->setEditingWatermark(std::nullopt);
    // Opened again before the read ends: the old read still does not land in the new edit.
    model->watermarkEditing().editWatermark(model->watermarks().savedWatermarks().first().id);
    // Only waited for, not asserted: what matters is that the dropped read is over, not how its
    // future ended.
    finishes(reading);
    // Runs whatever the read has queued for this thread, so a late landing would show before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(mark().image);
    EXPECT_FALSE(model->watermarkEditing().watermarkProblem());
}

TEST_F(ImageSectionTest, TheNewerOfTwoChoicesWins)
{
    open(logoMark());
    const QFuture<void> first = LogoChoosing::load(*model, write(QStringLiteral("first.png"),
                                                                 PictureFixtures::png(PictureFixtures::quadrants(64, 64))));
    const QFuture<void> second = LogoChoosing::load(*model, write(QStringLiteral("second.svg"), svgBytes));
    ASSERT_TRUE(finishes(second));
    // The first read may end after the second; waiting for it gives it the chance to overwrite the
    // newer logo, which the last check would catch.
    finishes(first);
    QCoreApplication::processEvents();
    EXPECT_EQ(mark().imageName, QStringLiteral("second.svg"));
}

TEST_F(ImageSectionTest, TheBadgeNameAndWhiteBackgroundRowFollowTheLogo)
{
    Watermark png = logoMark();
    png.image = PictureFixtures::png(PictureFixtures::quadrants(8, 8));
    // With an empty name the line falls back to "Logo".
    png.imageName = QString();
    png.dropsWhiteBackground = false;
    open(png);
    ImageSection section(*model);
    EXPECT_EQ(section.nameLine()->text(), QStringLiteral("Logo"));
    EXPECT_EQ(section.badge()->text(), QStringLiteral("PNG"));
    EXPECT_FALSE(section.dropWhiteRow()->isHidden());
    EXPECT_FALSE(section.dropWhiteSwitch()->isOn());

    // An SVG logo hides the row and keeps its value; a PDF one reads "PDF".
    change([](Watermark& mark) {
        mark.image = svgBytes;
        mark.imageType = QStringLiteral("public.svg-image");
        mark.imageName = QStringLiteral("mark.svg");
    });
    section.syncNow();
    EXPECT_EQ(section.badge()->text(), QStringLiteral("SVG"));
    EXPECT_TRUE(section.dropWhiteRow()->isHidden());
    EXPECT_FALSE(mark().dropsWhiteBackground);
    // Only the type changes and the bytes remain an SVG, so the badge and the row go by imageType,
    // not by the content.
    change([](Watermark& mark) { mark.imageType = QStringLiteral("com.adobe.pdf"); });
    section.syncNow();
    EXPECT_EQ(section.badge()->text(), QStringLiteral("PDF"));
    EXPECT_TRUE(section.dropWhiteRow()->isHidden());
}

TEST_F(ImageSectionTest, TheSwitchesWriteTheirFieldsAndFollowTheMark)
{
    Watermark png = logoMark();
    png.image = PictureFixtures::png(PictureFixtures::quadrants(8, 8));
    png.dropsWhiteBackground = true;
    png.shadow = true;
    open(png);
    ImageSection section(*model);
    section.dropWhiteSwitch()->click();
    EXPECT_FALSE(mark().dropsWhiteBackground);
    EXPECT_TRUE(mark().shadow);
    section.shadowSwitch()->click();
    EXPECT_FALSE(mark().shadow);
    // The other direction: the mark changes in the model, and the switch has to follow after a
    // sync.
    change([](Watermark& mark) { mark.shadow = true; });
    section.syncNow();
    EXPECT_TRUE(section.shadowSwitch()->isOn());
}

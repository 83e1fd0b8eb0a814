// The QR kind's section over a model with an edit open: the fields and choices write the mark,
// the label is taken only while it fits under the code, the initials keep four characters as a
// reader counts them, and a refused edit puts the kept value back into the field being typed in.
#include "LogoQRFixture.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/SettingsParts/SettingLine.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixCore/Watermark/QRMark.h"
#include "BrevixUI/WatermarkEditor/QRSection.h"

#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

namespace {

Watermark qrMark(const QString& address)
{
    Watermark mark = Watermark::starter(Watermark::Kind::qr);
    mark.kind = Watermark::Kind::qr;
    mark.address = address;
    mark.qrCentre = Watermark::QRCentre::initials;
    return mark;
}

// Types `text` at the field's cursor, one key at a time, as a user would.
void type(RailField* field, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClicks(field->editor(), QString(c));
}

// Pastes `text` at the cursor, as one edit (an insert reports itself as the user's edit).
void paste(RailField* field, const QString& text)
{
    field->editor()->insert(text);
}

}

class QRSectionTest : public LogoQRFixture
{
};

TEST_F(QRSectionTest, TheFieldsAndChoicesWriteTheMark)
{
    open(qrMark(QString()));
    QRSection section(*model);
    EXPECT_EQ(section.addressField()->objectName(), QStringLiteral("editor.watermark.address"));
    EXPECT_EQ(section.labelField()->objectName(), QStringLiteral("editor.watermark.label"));
    EXPECT_EQ(section.initialsField()->objectName(), QStringLiteral("editor.watermark.initials"));
    EXPECT_TRUE(section.addressField()->editor()->placeholderText().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(section.addressField()->editor()->placeholderText().contains(QStringLiteral("example.")));
    EXPECT_EQ(section.labelField()->editor()->placeholderText(), QStringLiteral("Label under the code"));

    type(section.addressField(), QStringLiteral("https://a.example"));
    EXPECT_EQ(mark().address, QStringLiteral("https://a.example"));

    section.shapeControl()->pressChoice(2);
    EXPECT_EQ(mark().qrShape, Watermark::QRShape::dots);
    section.centreControl()->pressChoice(0);
    EXPECT_EQ(mark().qrCentre, Watermark::QRCentre::none);
    EXPECT_EQ(section.shapeControl()->words(), (QStringList{"Square", "Rounded", "Dots"}));
    EXPECT_EQ(section.centreControl()->words(), (QStringList{"None", "Initials"}));
}

TEST_F(QRSectionTest, InitialsAndTheirFontShowOnlyWithTheInitialsCentreAndSurviveHiding)
{
    Watermark start = qrMark(QStringLiteral("https://a.example"));
    start.initials = QStringLiteral("TA");
    open(start);
    QRSection section(*model);
    EXPECT_FALSE(section.initialsRows()->isHidden());
    section.centreControl()->pressChoice(0);
    section.syncNow();
    EXPECT_TRUE(section.initialsRows()->isHidden());
    EXPECT_EQ(mark().initials, QStringLiteral("TA"));
    section.centreControl()->pressChoice(1);
    section.syncNow();
    EXPECT_FALSE(section.initialsRows()->isHidden());
    EXPECT_EQ(section.initialsField()->editor()->text(), QStringLiteral("TA"));
}

TEST_F(QRSectionTest, InitialsKeepTheirFirstFourCharactersAndTheFieldAgrees)
{
    struct Case
    {
        const char* what;
        QString start;
        QString pasted;
        QString kept;
    };
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QList<Case> cases = {
        {"six letters pasted", QString(), QStringLiteral("ABCDEF"), QStringLiteral("ABCD")},
        {"a fifth letter", QStringLiteral("ABCD"), QStringLiteral("E"), QStringLiteral("ABCD")},
        {"a family emoji counts as one", QStringLiteral("AB"), family + QStringLiteral("CD"),
         QStringLiteral("AB") + family + QStringLiteral("C")},
        {"an accent stays on its letter", QString(), QStringLiteral("E\u0301ABCD"), QStringLiteral("E\u0301ABC")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Watermark start = qrMark(QStringLiteral("https://a.example"));
        start.initials = c.start;
        open(start);
        QRSection section(*model);
        section.initialsField()->editor()->setFocus();
        section.initialsField()->editor()->end(false);
        paste(section.initialsField(), c.pasted);
        EXPECT_EQ(mark().initials, c.kept);
        EXPECT_EQ(section.initialsField()->editor()->text(), c.kept);
        EXPECT_EQ(section.initialsField()->editor()->cursorPosition(), c.kept.size());
    }
}

TEST_F(QRSectionTest, WithoutAnAddressAnyLabelIsTaken)
{
    open(qrMark(QString()));
    QRSection section(*model);
    const QString longLabel(400, QLatin1Char('W'));
    paste(section.labelField(), longLabel);
    EXPECT_EQ(mark().label, longLabel);
}

TEST_F(QRSectionTest, WithAnAddressTypingStopsWhereTheLabelNoLongerFits)
{
    open(qrMark(QStringLiteral("https://a.example")));
    QRSection section(*model);
    section.labelField()->editor()->setFocus();
    type(section.labelField(), QString(120, QLatin1Char('W')));
    const QString kept = mark().label;
    ASSERT_FALSE(kept.isEmpty());
    ASSERT_LT(kept.size(), 120);
    EXPECT_TRUE(QRMark::labelFits(mark(), kept));
    EXPECT_FALSE(QRMark::labelFits(mark(), kept + QLatin1Char('W')));
    // The field shows what the mark keeps, the cursor at its end.
    EXPECT_EQ(section.labelField()->editor()->text(), kept);
    EXPECT_EQ(section.labelField()->editor()->cursorPosition(), kept.size());
}

TEST_F(QRSectionTest, TheFieldsFollowEditsMadeElsewhere)
{
    open(qrMark(QStringLiteral("https://a.example")));
    QRSection section(*model);
    change([](Watermark& mark) {
        mark.address = QStringLiteral("https://b.example");
        mark.label = QStringLiteral("Scan");
        mark.qrShape = Watermark::QRShape::rounded;
    });
    section.syncNow();
    EXPECT_EQ(section.addressField()->editor()->text(), QStringLiteral("https://b.example"));
    EXPECT_EQ(section.labelField()->editor()->text(), QStringLiteral("Scan"));
    EXPECT_EQ(section.shapeControl()->selectedIndex(), 1);
}

// At every text size, in the panel's column as wide as the text makes it, "Shape" and "Centre"
// sit alike: both beside their choices, or both over them where either's words would not fit
// beside its caption (Shape's three do not from 175 %, Centre's two still do).
TEST_F(QRSectionTest, TheCaptionsOfTheSectionSitAlikeAtEveryTextSize)
{
    bool stacked = false;
    for (const double percent : TextScale::steps) {
        SCOPED_TRACE(percent);
        open(qrMark(QString()));
        model->defaults().setDouble(TextScale::key, percent);
        QRSection section(*model);
        const int column = BrevixTokens::Metrics::railWidthAt(percent) - 40;
        section.resize(column, section.heightForWidth(column) > 0 ? section.heightForWidth(column) : section.sizeHint().height());
        section.show();
        QCoreApplication::processEvents();
        section.layout()->activate();
        QWidget* shape = section.shapeControl();
        QWidget* centre = section.centreControl();
        const auto* shapeLine = static_cast<const SettingLine*>(shape->parentWidget()->layout());
        const auto* centreLine = static_cast<const SettingLine*>(centre->parentWidget()->layout());
        EXPECT_EQ(shapeLine->controlBelow(), centreLine->controlBelow());
        EXPECT_EQ(shape->mapTo(&section, QPoint(0, 0)).x(), centre->mapTo(&section, QPoint(0, 0)).x());
        stacked = stacked || shapeLine->controlBelow();
        section.hide();
    }
    EXPECT_TRUE(stacked) << "at the largest sizes the choices stand under their captions";
}

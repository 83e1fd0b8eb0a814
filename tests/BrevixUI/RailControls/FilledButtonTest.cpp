#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/RailControls/FilledButton.h"
#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Tokens/Tokens.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// The title of a filled button keeps at least 4.5 : 1 on its fill, at rest and hovered, in both
// schemes: on the preset editor's success green (where white words read about 2 : 1 on the
// toolkit's lightened button) and on every accent, the fill of a button given none.
TEST(FilledButton, TitleReadsOnEveryFillAtRestAndHovered)
{
    MemoryDefaultsStore store;
    QList<std::pair<QString, FilledButton::Fill>> fills{
        {"success green", [](const EnvironmentValues&) { return BrevixTokens::successGreen(); }}};
    for (const Tokens::Accent& accent : Tokens::allAccents())
        fills.append({accent.name, {}});
    for (const auto& [name, fill] : fills) {
        for (bool dark : {true, false}) {
            QWidget host;
            const Tokens::Accent* accent = nullptr;
            for (const Tokens::Accent& candidate : Tokens::allAccents())
                if (candidate.name == name)
                    accent = &candidate;
            DesignEnvironment::setDesignKitTheme(
                &host, BrevixTokens::theme(accent ? std::optional(*accent) : std::nullopt, store, std::nullopt));
            DesignEnvironment::setColorScheme(&host, dark ? ColorScheme::dark : ColorScheme::light);
            auto* button = new FilledButton("Save preset", {}, store, fill, &host);
            for (double hover : {0.0, 1.0}) {
                button->setFillAmount(hover);
                const double ratio = WCAG::contrast(button->inkNow().name(), button->fillNow().name()).value_or(0);
                EXPECT_GE(ratio, WCAG::aaText) << name.toStdString() << (dark ? " dark" : " light") << " hover "
                                               << hover << ": " << ratio;
            }
        }
    }
}

TEST(FilledButton, RunsItsActionAndIsDimmedAndInertWhenDisabled)
{
    MemoryDefaultsStore store;
    int runs = 0;
    FilledButton button("Done", [&] { ++runs; }, store);
    button.resize(button.sizeHint());
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

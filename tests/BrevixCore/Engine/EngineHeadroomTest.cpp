/*
 * Drives the engine's advice checks by hand: the fixture collects each requested check in checks,
 * and the test plays the worker by calling finishHeadroom with that check's id and settings
 * version. Pictures are brought to ready with completed jobs, and the list of ids asked for so far
 * then shows order, repeats and omissions. One check is outstanding at a time, running jobs hold
 * checks back, and an answer counts only under the settings it was asked for.
 */
#include "BrevixCore/Engine/EngineCore.h"

#include "EngineCoreFixture.h"

#include <gtest/gtest.h>

namespace {

Diagnosis advice(const QString& finding)
{
    return {Diagnosis::Verdict::win, finding, Remedy::setQuality(0.5), false};
}

class EngineHeadroomTest : public EngineCoreFixture {
protected:
    void readyBatch(int count)
    {
        // The pictures start without advice, so that every answer below is the check's own.
        diagnose = [](const QString&, const CompressionSettings&, qint64) { return std::optional<Diagnosis>(); };
        make(4);
        QStringList paths;
        // Names count from 1 so that the number in a name equals the id the engine gives the
        // picture.
        for (int i = 1; i <= count; ++i)
            paths.append(file(QStringLiteral("p%1.jpg").arg(i)));
        core->add(paths);
        completeAll();
    }

    // Answers the latest check.
    void answer(const std::optional<Diagnosis>& diagnosis)
    {
        // Checks run one at a time, so only the newest entry can still be waiting for an answer.
        const EngineCore::HeadroomCheck& check = checks.back();
        core->finishHeadroom(check.id, check.settingsVersion, diagnosis);
    }

    QList<int> checkedIDs() const
    {
        QList<int> ids;
        for (const EngineCore::HeadroomCheck& check : checks)
            ids.append(check.id);
        return ids;
    }
};

TEST_F(EngineHeadroomTest, ChecksRunOneAtATimeInBatchOrderAndTheirAnswersBecomeAdvice)
{
    readyBatch(3);
    EXPECT_TRUE(checks.empty()) << "off until switched on";
    core->setMeasuresHeadroom(true);
    ASSERT_EQ(checkedIDs(), QList<int>{1});
    EXPECT_EQ(checks.back().source, core->item(1)->sourceURL);
    EXPECT_TRUE(checks.back().measure) << "the real measure when none is injected";
    core->runHeadroomChecks();
    EXPECT_EQ(checks.size(), 1u) << "never two at once";

    // Cleared so that the count below covers this answer alone: one publication, although the same
    // call also starts the check of picture 2.
    published.clear();
    answer(advice(QStringLiteral("Looks the same at quality 50")));
    EXPECT_EQ(core->item(1)->diagnosis, advice(QStringLiteral("Looks the same at quality 50")));
    EXPECT_EQ(published.size(), 1u);
    ASSERT_EQ(checkedIDs(), (QList<int>{1, 2}));
    answer(std::nullopt); // nothing to say: the advice stays as it was
    EXPECT_EQ(core->item(2)->diagnosis, std::nullopt);
    answer(std::nullopt);
    EXPECT_EQ(checkedIDs(), (QList<int>{1, 2, 3}));

    // Off and on again: pictures checked under these settings are not checked again.
    core->setMeasuresHeadroom(false);
    core->setMeasuresHeadroom(true);
    EXPECT_EQ(checks.size(), 3u);
}

TEST_F(EngineHeadroomTest, PicturesWithARemedyOrStillInWorkAreNotChecked)
{
    diagnose = [](const QString& path, const CompressionSettings&, qint64) -> std::optional<Diagnosis> {
        if (path.endsWith(QStringLiteral("p1.jpg")))
            return Diagnosis{Diagnosis::Verdict::win, QStringLiteral("Very large"), Remedy::resize(2048), false};
        return std::nullopt;
    };
    make(1);
    core->setMeasuresHeadroom(true);
    core->add({file("p1.jpg"), file("p2.jpg"), file("p3.jpg")});
    // Each completion makes one more picture ready, yet the list stays empty after the first and
    // second. Only when the third job ends does checking begin, with id 2.
    complete(started.at(0));
    EXPECT_TRUE(checks.empty()) << "a job runs: no check";
    complete(started.at(1));
    EXPECT_TRUE(checks.empty()) << "still a job running";
    complete(started.at(2));
    EXPECT_EQ(checkedIDs(), QList<int>{2}) << "p1 suggests resizing and is passed over";
}

TEST_F(EngineHeadroomTest, AnAnswerUnderOldSettingsIsDroppedAndThePictureCheckedAgain)
{
    readyBatch(1);
    core->setMeasuresHeadroom(true);
    ASSERT_EQ(checks.size(), 1u);
    const EngineCore::HeadroomCheck first = checks.back();

    CompressionSettings settings = core->currentSettings();
    settings.quality = 0.8;
    core->apply(settings); // runs the picture again
    completeAll();
    EXPECT_EQ(checks.size(), 1u) << "the first check is still busy";
    // The late answer does two things: its advice is dropped because its version is outdated, and
    // it frees the single slot, so the check under version 1 starts within this call.
    core->finishHeadroom(first.id, first.settingsVersion, advice(QStringLiteral("stale")));
    EXPECT_EQ(core->item(1)->diagnosis, std::nullopt);
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks.back().settingsVersion, 1);
    EXPECT_EQ(checks.back().settings.quality, 0.8);
}

TEST_F(EngineHeadroomTest, NewOwnSettingsAskForANewCheck)
{
    readyBatch(1);
    core->setMeasuresHeadroom(true);
    // With this answer picture 1 counts as checked, so only the change of its own settings below
    // can bring a second check.
    answer(std::nullopt);
    PictureSettings own;
    own.quality = 0.3;
    core->setOwnSettings(own, 1);
    completeAll();
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks.back().settings.quality, 0.3) << "measured with the picture's own settings";
}

} // namespace

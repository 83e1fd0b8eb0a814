// The main window walked offscreen in the design contract's five states: the tags its views
// report, where, and with what text. The five stagings are the spec-diff runner's on the sample
// batch; the layout comes from the window's stored preference (the grid unless set).
#include "BrevixUI/SpecDiffRunner/SpecDiffRunner.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "SpecDiffKit/SpecWalk.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <iostream>

namespace {

using SpecWalk::HostChrome;

// The window as the spec-diff runner stages the scene of that name.
std::unique_ptr<QWidget> window(const QString& name, DefaultsStore& store)
{
    for (const SpecDiff::Scene& scene : SpecDiffRunner::scenes())
        if (scene.name == name)
            return SpecDiffRunner::stagedWindow(scene, store, QStringLiteral("/nonexistent/hero-shot-staged.jpg"));
    ADD_FAILURE() << "no scene " << name.toStdString();
    return std::make_unique<QWidget>();
}

SpecFacts walked(const QString& state, DefaultsStore& store)
{
    return SpecWalk::facts([&] { return window(state, store); }, true, HostChrome::borderless, 1280, 960);
}

QStringList tagsOf(const SpecFacts& facts)
{
    QStringList tags;
    for (const auto& [tag, fact] : facts)
        tags.append(tag);
    return tags;
}

}

TEST(MainWindowWalk, TheFiveStatesReportTheirTags)
{
    MemoryDefaultsStore store;
    const QStringList everywhere{"deck", "deck.size", "deck.view", "rail.group.format", "rail.group.quality",
                                 "rail.group.size", "rail.watermark.setup", "toolbar.clear", "toolbar.search",
                                 "toolbar.wordmark"};
    const QStringList batch{"deck.count", "deck.select", "hero", "rail.group.filename", "rail.group.outputs",
                            "rail.group.preset"};
    const struct
    {
        const char* state;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {"done", batch + QStringList{"rail.foot.primary"}, {"rail.foot.cancel", "deck.zoom", "rail.scope.name"}},
        {"queued", batch + QStringList{"rail.foot.primary"}, {"rail.foot.cancel"}},
        {"working", batch + QStringList{"rail.foot.cancel"}, {"rail.foot.primary"}},
        {"changed", batch + QStringList{"rail.foot.primary"}, {"rail.foot.cancel"}},
        // One picture on its own: the strip offers its zoom instead of selecting, and the rail its scope.
        {"picture", {"deck.zoom", "rail.scope.name", "rail.scope.usebatch", "rail.foot.primary"},
         {"deck.select", "hero", "deck.count"}},
    };
    for (const auto& c : cases) {
        const SpecFacts facts = walked(QString::fromLatin1(c.state), store);
        std::cout << c.state << ":";
        for (const QString& tag : tagsOf(facts))
            std::cout << ' ' << tag.toStdString();
        std::cout << '\n';
        for (const QString& tag : everywhere + c.present)
            EXPECT_TRUE(facts.contains(tag)) << c.state << " lacks " << tag.toStdString();
        for (const QString& tag : c.absent)
            EXPECT_FALSE(facts.contains(tag)) << c.state << " has " << tag.toStdString();
        for (const auto& [tag, fact] : facts) {
            // Groups scrolled below the rail's fold lie beyond the window: they are still there.
            EXPECT_TRUE(fact.shown);
            EXPECT_EQ(fact.tag, tag);
            EXPECT_GE(fact.x, 0) << c.state << " " << fact.textForm().toStdString();
            EXPECT_LT(fact.x, 1280) << c.state << " " << fact.textForm().toStdString();
        }
    }
}

TEST(MainWindowWalk, TheListReportsItsFirstRowAndTheNameHeading)
{
    MemoryDefaultsStore store;
    store.setString(DefaultsKeys::layout, QStringLiteral("list"));
    const SpecFacts facts = walked(QStringLiteral("done"), store);
    ASSERT_TRUE(facts.contains("queue.head.name"));
    ASSERT_TRUE(facts.contains("queue.head.headings"));
    ASSERT_TRUE(facts.contains("queue.row"));
    const SpecFact& head = facts.at("queue.head.headings");
    const SpecFact& name = facts.at("queue.head.name");
    EXPECT_TRUE(QRectF(head.x, head.y, head.width, head.height).contains(QRectF(name.x, name.y, name.width, name.height)));
    // The first row lies right under the head.
    EXPECT_GE(facts.at("queue.row").y, head.y + head.height - 1);
    EXPECT_LT(facts.at("queue.row").y, head.y + head.height + 60);
}

// The walked window drawn again at twice its size with every reported frame outlined: each
// outline should sit on its element.
TEST(MainWindowWalk, DoneInTheDarkReadsSelectAndDrawsItsFrames)
{
    MemoryDefaultsStore store;
    const SpecFacts facts = walked(QStringLiteral("done"), store);
    ASSERT_TRUE(facts.contains("deck.select"));
    EXPECT_EQ(facts.at("deck.select").text, QStringLiteral("Select"));
    EXPECT_EQ(facts.at("rail.foot.primary").text, QStringLiteral("Save images"));

    std::unique_ptr<QWidget> again = window(QStringLiteral("done"), store);
    const std::optional<QByteArray> png = Snapshotter::render(*again, true, 1280, 960);
    ASSERT_TRUE(png);
    QImage picture = QImage::fromData(*png).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(2560, 1920));
    QPainter painter(&picture);
    painter.scale(2, 2);
    painter.setPen(QPen(QColor(255, 40, 200), 1));
    for (const auto& [tag, fact] : facts) {
        painter.drawRect(QRectF(fact.x + 0.25, fact.y + 0.25, fact.width - 0.5, fact.height - 0.5));
        painter.drawText(QPointF(fact.x + 2, fact.y + 10), tag);
    }
    painter.end();
    QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
    EXPECT_TRUE(picture.save(QStringLiteral(TESSARY_PROOF_FOLDER "/spec-walk-done-dark@2x.png")));
}

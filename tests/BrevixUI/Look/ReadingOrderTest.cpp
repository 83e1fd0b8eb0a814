#include "BrevixUI/Look/ReadingOrder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QPushButton* button(const QString& name, QWidget* parent = nullptr)
{
    auto* made = new QPushButton(name, parent);
    made->setObjectName(name);
    made->setFocusPolicy(Qt::TabFocus);
    return made;
}

QStringList names(const QList<QWidget*>& widgets)
{
    QStringList out;
    for (const QWidget* widget : widgets)
        out.append(widget->objectName());
    return out;
}

// A window made in the wrong order: its column laid out top to bottom, a strip that places its
// buttons itself (made right to left), a grid filled by columns, and a control made last but
// laid out first. The walk reads it as it is shown.
class ReadingOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* column = new QVBoxLayout(&window);
        strip->setFixedSize(300, 40);
        // Placed by hand, made right to left; the middle one sits a little higher.
        for (const auto& [name, x, y] : {std::tuple{"strip.c", 200, 4}, std::tuple{"strip.b", 100, 0},
                                         std::tuple{"strip.a", 0, 6}}) {
            QPushButton* b = button(QString::fromLatin1(name), strip);
            b->setGeometry(x, y, 60, 30);
        }
        auto* cells = new QWidget;
        auto* grid = new QGridLayout(cells);
        grid->addWidget(button("grid.r0c0"), 0, 0);
        grid->addWidget(button("grid.r1c0"), 1, 0);
        grid->addWidget(button("grid.r0c1"), 0, 1);
        grid->addWidget(button("grid.r1c1"), 1, 1);
        auto* row = new QHBoxLayout;
        row->addWidget(button("row.left"));
        row->addWidget(hidden = button("row.hidden"));
        row->addWidget(disabled = button("row.disabled"));
        row->addWidget(button("row.right"));
        column->addWidget(strip);
        column->addWidget(cells);
        column->addLayout(row);
        column->insertWidget(0, button("first"));
        hidden->hide();
        disabled->setEnabled(false);
        window.show();
    }

    QWidget window;
    QWidget* strip = new QWidget(&window);
    QPushButton* hidden = nullptr;
    QPushButton* disabled = nullptr;
};

TEST_F(ReadingOrderTest, StopsRunAsTheWindowShowsThem)
{
    EXPECT_EQ(names(ReadingOrder::tabStops(&window)),
              QStringList({"first", "strip.a", "strip.b", "strip.c", "grid.r0c0", "grid.r0c1", "grid.r1c0",
                           "grid.r1c1", "row.left", "row.right"}));
}

TEST_F(ReadingOrderTest, NextAndPreviousWrapAndGoOnFromAWidgetThatIsNoStop)
{
    const auto at = [&](const char* name) { return window.findChild<QWidget*>(QString::fromLatin1(name)); };
    EXPECT_EQ(ReadingOrder::next(&window, at("strip.c"), true), at("grid.r0c0"));
    EXPECT_EQ(ReadingOrder::next(&window, at("grid.r0c0"), false), at("strip.c"));
    EXPECT_EQ(ReadingOrder::next(&window, at("row.right"), true), at("first"));
    EXPECT_EQ(ReadingOrder::next(&window, at("first"), false), at("row.right"));
    // A hidden or disabled widget (one that loses the keyboard as it goes) hands them on from
    // where it stands.
    EXPECT_EQ(ReadingOrder::next(&window, hidden, true), at("row.right"));
    EXPECT_EQ(ReadingOrder::next(&window, disabled, false), at("row.left"));
    EXPECT_EQ(ReadingOrder::next(&window, strip, true), at("strip.a"));
    EXPECT_EQ(ReadingOrder::next(&window, nullptr, true), at("first"));
    EXPECT_EQ(ReadingOrder::next(&window, nullptr, false), at("row.right"));
    // A focus proxy stands in: the proxy is the stop, the widget it serves is not.
    at("strip.b")->setFocusProxy(at("grid.r1c1"));
    EXPECT_FALSE(ReadingOrder::tabStops(&window).contains(at("strip.b")));
    QWidget empty;
    EXPECT_EQ(ReadingOrder::next(&empty, nullptr, true), nullptr);
}

}

// The wheel over the pickers of Settings, turned as a user turns it: a real mouse wheel (XTest's
// buttons 4 and 5) at twice the text size on a 1280 x 720 screen, where the Compression and the
// Automatic panes are taller than the window. The pointer is put on every pop-up of both panes in
// turn, wherever scrolling has brought it, and the wheel turned there, down and up: each notch
// must scroll the pane and leave the picker showing what it showed (both read back from the
// pixels the X server holds). The preferences file read at the end still holds every picker's
// value as the test stored it.

#include "LiveDesktop.h"

#include "support/WaitFor.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The dark scheme's picker face at rest and under the pointer, and the pane behind it.
const QColor faceAtRest(0x16, 0x16, 0x18);
const QColor faceHovered(0x35, 0x35, 0x3B);
const QColor paneGround(0x2C, 0x2C, 0x31);
// The pane's content is padded this much from the pane area's edges; the pickers end there.
constexpr int panePadding = 32;

bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The pickers' values as the test stores them: each in the middle of its list or at an end a
// notch would leave.
const char* const storedPreferences = R"({
    "textScalePercent": 200,
    "settingsPane": "compression",
    "clipboardWatching": true,
    "colourHandling": "keepOriginalProfile",
    "chromaSubsampling": "4:2:2",
    "metadataKeep": "allButLocation",
    "clipboardPresetID": "web",
    "clipboardFloorBytes": 500000,
    "watchAfterwards": "leaveInPlace"
})";
const char* const pickerKeys[] = {"colourHandling",   "chromaSubsampling",   "metadataKeep",
                                  "clipboardPresetID", "clipboardFloorBytes", "watchAfterwards"};

class LiveSettingsWheel
{
public:
    LiveSettingsWheel(LiveDesktop& desktop, QRect pane) : m_desktop(desktop), m_pane(pane) {}

    // The pane area as the X server holds it now (a fading scroll bar may be caught mid-way; the
    // labels' column, which is what is compared, is never partly drawn: the pane scrolls at once).
    QImage grab(const QString& name)
    {
        const QString file = m_desktop.path(name + QStringLiteral(".png"));
        const LiveDesktop::Answer grabbed =
            m_desktop.helper({QStringLiteral("grab"), QString::number(m_pane.x()), QString::number(m_pane.y()),
                              QString::number(m_pane.width()), QString::number(m_pane.height()), file});
        return grabbed.status == 0 ? QImage(file) : QImage();
    }

    // How far the content moved up from `before` to `after` (negative: down), read from the
    // labels' column: the shift under which nearly every row of it that shows something comes
    // back the same (a picker reaching into the column may change under the pointer); none when
    // no shift does.
    static std::optional<int> shift(const QImage& before, const QImage& after)
    {
        if (before.isNull() || before.size() != after.size())
            return std::nullopt;
        const QImage a = after.convertToFormat(QImage::Format_RGB32);
        const QImage b = before.convertToFormat(QImage::Format_RGB32);
        const int h = a.height();
        const int left = panePadding, right = std::min(a.width(), panePadding + 140);
        constexpr int edge = 4; // the frame's rows at either edge stay where they are
        const auto row = [&](const QImage& image, int y) {
            return reinterpret_cast<const QRgb*>(image.constScanLine(y)) + left;
        };
        const auto showsSomething = [&](int y) {
            const QRgb* line = row(b, y);
            return std::any_of(line, line + (right - left), [&](QRgb p) { return p != line[0]; });
        };
        std::optional<int> best;
        double bestShare = 0.8;
        for (int d = -h / 2; d <= h / 2; ++d) {
            int shown = 0, same = 0;
            for (int y = std::max(edge, edge - d); y < std::min(h - edge, h - edge - d); ++y) {
                if (!showsSomething(y + d))
                    continue;
                ++shown;
                same += std::equal(row(a, y), row(a, y) + (right - left), row(b, y + d));
            }
            if (shown >= 40 && double(same) / shown > bestShare) {
                bestShare = double(same) / shown;
                best = d;
            }
        }
        return best;
    }

    // The pickers in view, fully: the runs of a face's colour down the column just inside their
    // trailing edges, as top and bottom in pane coordinates.
    QList<QPair<int, int>> pickers(const QImage& image) const
    {
        QList<QPair<int, int>> runs;
        const int x = image.width() - panePadding - 5;
        int top = -1;
        for (int y = 0; y <= image.height(); ++y) {
            const bool face = y < image.height()
                && (near(image.pixelColor(x, y), faceAtRest) || near(image.pixelColor(x, y), faceHovered));
            if (face && top < 0)
                top = y;
            if (!face && top >= 0) {
                if (y - top >= 20 && top > 0 && y < image.height())
                    runs.append({top, y - 1});
                top = -1;
            }
        }
        return runs;
    }

    // The words a picker shows between pane rows `top` and `bottom`: the pixels of the first ink
    // (the chevrons' quieter ink left out), as a mask that the face's own colour, at rest or
    // under the pointer, barely changes.
    static QList<bool> words(const QImage& image, int top, int bottom)
    {
        QList<bool> lit;
        for (int y = top; y <= bottom; ++y)
            for (int x = panePadding; x < image.width() - panePadding; ++x) {
                const QColor c = image.pixelColor(x, y);
                lit.append(c.red() + c.green() + c.blue() > 3 * 215);
            }
        return lit;
    }

    // The same words, but for a few softened edges that the face's colour moves across the line.
    static bool sameWords(const QList<bool>& a, const QList<bool>& b)
    {
        if (a.size() != b.size())
            return false;
        qsizetype differ = 0, lit = 0;
        for (qsizetype i = 0; i < a.size(); ++i) {
            differ += a[i] != b[i];
            lit += a[i];
        }
        return differ <= std::max<qsizetype>(8, lit / 20);
    }

    struct Notch
    {
        int moved = 0;            // how far the content moved up (negative: down); 0 when it never did
        bool choiceKept = true;   // the picker under the pointer shows what it showed before
    };

    // Turns the wheel one notch at pane point `at` over the picker between pane rows `top` and
    // `bottom` (or over no picker), and waits (a while at most) until the pane's content moved.
    Notch notch(QPoint at, bool down, const QString& name, std::optional<QPair<int, int>> picker = std::nullopt)
    {
        const QImage before = grab(name + QStringLiteral("-before"));
        const QPoint root = m_pane.topLeft() + at;
        EXPECT_EQ(m_desktop.helper({QStringLiteral("wheel"), QString::number(root.x()), QString::number(root.y()),
                                    down ? QStringLiteral("down") : QStringLiteral("up"), QStringLiteral("1")})
                      .status,
                  0);
        Notch result;
        QImage after;
        waitFor(
            [&] {
                after = grab(name + QStringLiteral("-after"));
                result.moved = shift(before, after).value_or(0);
                return result.moved != 0;
            },
            4000);
        if (picker) {
            const int top = picker->first - result.moved, bottom = picker->second - result.moved;
            if (top >= 0 && bottom < after.height())
                result.choiceKept = sameWords(words(before, picker->first, picker->second), words(after, top, bottom));
        }
        return result;
    }

    // Puts the pointer on every picker of the pane shown, from its top, wherever scrolling has
    // brought it, and turns the wheel a notch there (down; up where the pane can go no further
    // down), then one back the other way over it where it then lies: every notch must scroll the
    // pane and leave the picker's choice as it was. The labels' column scrolls the pane on to the
    // next picker out of view. The pickers so reached.
    int wheelOverEveryPicker(const QString& pane)
    {
        int scrolled = 0;   // how far the content is scrolled from its top
        QList<int> reached; // the pickers' middles, in content coordinates
        for (int step = 0; step < 60; ++step) {
            const QString name = QStringLiteral("%1-%2").arg(pane).arg(step, 2, 10, QLatin1Char('0'));
            const QImage shown = grab(name);
            std::optional<QPair<int, int>> next;
            for (const auto& run : pickers(shown)) {
                const int middle = (run.first + run.second) / 2 + scrolled;
                if (std::none_of(reached.cbegin(), reached.cend(), [&](int m) { return std::abs(m - middle) < 12; })) {
                    next = run;
                    break;
                }
            }
            if (!next) {
                // Over the labels, no picker: the pane scrolls on, until it can no further.
                const Notch on = notch(QPoint(panePadding + 20, shown.height() / 2), true, name + QStringLiteral("-on"));
                if (on.moved == 0)
                    break;
                scrolled += on.moved;
                continue;
            }
            const int middle = (next->first + next->second) / 2;
            reached.append(middle + scrolled);
            SCOPED_TRACE(QStringLiteral("%1: the picker %2 down the pane (%3)")
                             .arg(pane)
                             .arg(middle + scrolled)
                             .arg(m_desktop.path(name + QStringLiteral(".png")))
                             .toStdString());
            const int x = shown.width() - panePadding - 5;
            Notch over = notch(QPoint(x, middle), true, name + QStringLiteral("-down"), next);
            const bool wentDown = over.moved != 0;
            if (!wentDown && over.choiceKept)
                over = notch(QPoint(x, middle), false, name + QStringLiteral("-up"), next);
            EXPECT_TRUE(over.choiceKept) << "a notch over the picker chose";
            EXPECT_NE(over.moved, 0) << "a notch over the picker did not scroll the pane";
            scrolled += over.moved;
            if (over.moved == 0 || !over.choiceKept)
                continue;
            const QPair<int, int> now{next->first - over.moved, next->second - over.moved};
            if (now.first > 0 && now.second < shown.height()) {
                const Notch back = notch(QPoint(x, (now.first + now.second) / 2), !wentDown, name + QStringLiteral("-back"), now);
                EXPECT_TRUE(back.choiceKept) << "a notch back over the picker chose";
                EXPECT_NE(back.moved, 0) << "a notch back over the picker did not scroll the pane";
                scrolled += back.moved;
            }
        }
        return int(reached.size());
    }

private:
    LiveDesktop& m_desktop;
    QRect m_pane;
};

TEST(LiveSettingsWheel, OverEveryPickerOfCompressionAndAutomaticTheWheelScrollsThePaneAndStoresNothing)
{
    LiveDesktop desktop;
    if (const QString failure = desktop.start(QSize(1280, 720)); !failure.isEmpty())
        FAIL() << failure.toStdString();
    desktop.setPreferences(storedPreferences);
    QProcess tessary;
    desktop.launch(tessary);
    const std::optional<LiveDesktop::Frame> main = desktop.window(QStringLiteral("Tessary"), true);
    ASSERT_TRUE(main);
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), main->window, QStringLiteral("ctrl+comma")}).status, 0);
    const std::optional<LiveDesktop::Frame> settings = desktop.window(QStringLiteral("Settings — Tessary"), true);
    ASSERT_TRUE(settings) << "Settings never opened";
    const auto clientArea = [&] {
        const QStringList area = desktop.helper({QStringLiteral("client"), settings->window}).out.split(QLatin1Char(' '));
        return area.size() == 4 ? QRect(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt()) : QRect();
    };

    // The pane area: from where the pane list's ground gives way to the pane's, to the right,
    // once the window has drawn it where it stays (a slow start shows it first where the window
    // manager put it, and moves it into place a moment later).
    const QString first = desktop.path(QStringLiteral("settings.png"));
    QRect client;
    int paneLeft = -1;
    waitFor(
        [&] {
            const QRect before = clientArea();
            const QImage whole = before.isValid() ? desktop.steadyGrab(before, first) : QImage();
            if (whole.isNull() || clientArea() != before)
                return false;
            client = before;
            // Looked for afresh in each frame: one grabbed before the window drew is all one ground.
            paneLeft = -1;
            for (int x = 0; x < whole.width() && paneLeft < 0; ++x)
                if (near(whole.pixelColor(x, whole.height() - 8), paneGround, 1))
                    paneLeft = x;
            return paneLeft > 100;
        },
        20000);
    ASSERT_GT(paneLeft, 100) << "no pane area in " << first.toStdString();
    LiveSettingsWheel wheel(desktop, QRect(client.left() + paneLeft, client.top(), client.width() - paneLeft, client.height()));

    EXPECT_EQ(wheel.wheelOverEveryPicker(QStringLiteral("compression")), 3) << "Profile, Colour detail and Keep";
    // The pane list takes the keys; Up goes to the pane above, Automatic.
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), settings->window, QStringLiteral("Tab"), QStringLiteral("Up")}).status, 0);
    const QString file = desktop.path(QStringLiteral("config/tessary/preferences.json"));
    const auto stored = [&file] {
        QFile read(file);
        return read.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(read.readAll()).object() : QJsonObject();
    };
    ASSERT_TRUE(waitFor([&] { return stored().value(QStringLiteral("settingsPane")).toString() == QLatin1String("watch"); }, 10000))
        << "Automatic never came";
    EXPECT_EQ(wheel.wheelOverEveryPicker(QStringLiteral("automatic")), 3) << "Preset, Only when it’s over and Afterwards";

    // One more pane up: once the file holds it, it holds everything written before it.
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), settings->window, QStringLiteral("Up")}).status, 0);
    ASSERT_TRUE(waitFor([&] { return stored().value(QStringLiteral("settingsPane")).toString() == QLatin1String("notifications"); }, 10000));
    const QJsonObject expected = QJsonDocument::fromJson(storedPreferences).object();
    const QJsonObject now = stored();
    const auto text = [](const QJsonValue& value) {
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
    };
    for (const char* key : pickerKeys)
        EXPECT_EQ(text(now.value(QLatin1String(key))), text(expected.value(QLatin1String(key)))) << key;
    EXPECT_EQ(tessary.state(), QProcess::Running);
    tessary.kill();
    tessary.waitForFinished(5000);
}

}

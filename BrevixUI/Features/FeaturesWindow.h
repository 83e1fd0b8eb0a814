// The features window's content: the tab bar (What's New, Features with the catalogue's size,
// Guide), the search field while Features is shown, and the page of the chosen tab. The column is
// exactly `width` wide, centred, at least `minHeight` tall, on "panel". The search filters the
// Features tab per keystroke and survives tab switches, as do the open rows. The Guide tab's page
// comes from a maker given the anchor to show; the anchor is only passed when the window is made
// on the Guide tab (so a later switch to Guide starts at the top). Without a maker the Guide tab
// shows a plain placeholder. Nothing here is animated. Main thread.
#pragma once

#include "BrevixUI/Features/Feature.h"
#include "BrevixUI/Features/FeaturesWindowTab.h"

#include <QAbstractButton>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class DefaultsStore;
class FeaturesTab;
class FeaturesWindow;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class WhatsNewTab;

namespace FeaturesWindowPlan {

// A tab button's pieces inside its own rectangle: the label padded 16 left and right, 8 top and
// bottom; symbol, title and (on Features) the count pill 6 apart, centred vertically.
struct TabButton {
    static constexpr double horizontal = 16;
    static constexpr double vertical = 8;
    static constexpr double spacing = 6;
    static constexpr double pillPadding = 5;
    static constexpr double radius = 8;
    QSizeF size;
    QRectF symbol;
    QPointF titleBaseline;
    std::optional<QRectF> pill;
    QPointF pillBaseline;
    QString count;
};

TabButton tabButton(FeaturesWindowTab tab, int catalogueSize, double scale);
// "card" for the shown tab, "controlRest" for the one under the pointer, else none (clear).
std::optional<QString> fill(FeaturesWindowTab button, FeaturesWindowTab shown, std::optional<FeaturesWindowTab> hovered);
QString ink(FeaturesWindowTab button, FeaturesWindowTab shown);

// Hover: entering names the button's tab; leaving clears only while it still names that tab, so
// the next button's enter wins whichever event comes first.
std::optional<FeaturesWindowTab> afterLeave(std::optional<FeaturesWindowTab> hovered, FeaturesWindowTab left);

// The entries the search finds, in catalogue order.
QList<Feature> matching(const QList<Feature>& catalogue, const QString& search);
// The message when nothing matches, quoting the search exactly as typed.
QString noMatch(const QString& search);
// The tab left or right of `tab` (`step` -1 or 1); none past either end.
std::optional<FeaturesWindowTab> neighbour(FeaturesWindowTab tab, int step);

}

// One tab's button: the whole padded rectangle takes clicks; a pointing hand; no hover tip.
class FeaturesTabButton : public QAbstractButton {
    Q_OBJECT

public:
    FeaturesTabButton(FeaturesWindowTab tab, FeaturesWindow& window, DefaultsStore& store, QWidget* parent);
    FeaturesWindowTab tab() const { return m_tab; }
    QSize sizeHint() const override;
    void relayout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    FeaturesWindowTab m_tab;
    FeaturesWindow& m_window;
    DefaultsStore& m_store;
    FeaturesWindowPlan::TabButton m_plan;
};

class FeaturesWindow : public QWidget {
    Q_OBJECT

public:
    using Tab = FeaturesWindowTab;
    // The Guide tab's page, shown at `anchor` (empty: its top).
    using GuidePageMaker = std::function<QWidget*(const QString& anchor)>;
    static constexpr int defaultWidth = 720;
    static constexpr int defaultMinHeight = 600;
    static constexpr double fieldHeight = 30;

    FeaturesWindow(DefaultsStore& store, Tab tab, std::optional<QString> section, int width, int minHeight,
                   GuidePageMaker guidePage = {}, QWidget* parent = nullptr);

    Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    QString search() const;
    void setSearch(const QString& search);
    QSet<QString> open() const;
    std::optional<Tab> hoveredTab() const { return m_hovered; }
    void pointerEntered(Tab tab);
    void pointerLeft(Tab tab);

    FeaturesTabButton* tabButton(Tab tab) const;
    QWidget* tabBar() const { return m_bar; }
    QWidget* searchBox() const { return m_searchBox; }
    QLineEdit* searchField() const { return m_field; }
    QScrollArea* scrollArea() const { return m_scroll; }
    WhatsNewTab* whatsNewTab() const { return m_whatsNew; }
    FeaturesTab* featuresTab() const { return m_features; }
    QLabel* noMatchLabel() const { return m_noMatch; }
    // The Guide tab's page, once the tab has been shown.
    QWidget* guidePage() const { return m_guide; }
    QWidget* column() const { return m_column; }

signals:
    void tabChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void filter();
    void showTab();

    DefaultsStore& m_store;
    Tab m_tab;
    std::optional<QString> m_section;
    std::optional<Tab> m_hovered;
    Tab m_madeOn;
    GuidePageMaker m_makeGuide;
    QWidget* m_column = nullptr;
    QWidget* m_bar = nullptr;
    QList<FeaturesTabButton*> m_buttons;
    QWidget* m_searchBox = nullptr;
    QLineEdit* m_field = nullptr;
    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    WhatsNewTab* m_whatsNew = nullptr;
    FeaturesTab* m_features = nullptr;
    QWidget* m_noMatchBox = nullptr;
    QLabel* m_noMatch = nullptr;
    QWidget* m_guide = nullptr;
};

// What an ⓘ button opens: the help's full sentence (13 pt, "text1", wrapped) and, when the help
// names a guide section, the link "Open the Guide" (13 pt semibold, the accent's ink, pointing
// hand). 236 wide, 12 in from every edge, 8 between the two. No background of its own: the
// popover behind it shows through. A click on the link runs onOpenGuide first (the popover
// closes) and then openGuide with the section's anchor. Plain text only.
#pragma once

#include "BrevixUI/ControlHelp/ControlHelp.h"
#include "BrevixUI/SettingsRail/RailButtonBase.h"

#include <QWidget>

#include <functional>

class DefaultsStore;

// The panel's link: words in the accent's ink, no fill.
class GuideLinkButton : public RailButtonBase {
    Q_OBJECT

public:
    GuideLinkButton(std::function<void()> action, DefaultsStore& store, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class InfoPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int panelWidth = 236;
    static constexpr int padding = 12;
    static constexpr int spacing = 8;
    static constexpr double textSize = 13;

    InfoPanel(const ControlHelp& help, std::function<void()> onOpenGuide,
              std::function<void(const QString&)> openGuide, DefaultsStore& store, QWidget* parent = nullptr);

    const ControlHelp& help() const { return m_help; }
    GuideLinkButton* guideLink() const { return m_link; } // none without a guide section

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double textHeight() const;
    void place();

    ControlHelp m_help;
    std::function<void()> m_onOpenGuide;
    std::function<void(const QString&)> m_openGuide;
    DefaultsStore& m_store;
    GuideLinkButton* m_link = nullptr;
};

// The ⓘ beside a control's label: the "info.circle" glyph at 11 pt in a 16 × 16 square that takes
// clicks everywhere, with the pointing hand; both grow with the text size, the square keeping its
// room around the glyph, so the circle is never cut. A click opens (or closes) a popover above it holding
// the help's InfoPanel; a click elsewhere closes it. The glyph is the accent's ink while the panel
// is open, "text1" under the pointer, else the quiet ink of its surface (its own when given, else
// the rail's ink surface). No hover words: the sentence is read on click. Spoken "More about "
// and the label, with the help's tip as its hint; its identifier is "info." and the label's slug.
#pragma once

#include "BrevixUI/ControlHelp/ControlHelp.h"
#include "BrevixUI/SettingsRail/RailButtonBase.h"

#include <QPointer>

#include <optional>

class InfoPanel;

class InfoButton : public RailButtonBase {
    Q_OBJECT

public:
    static constexpr double side = 16;
    static constexpr double glyphSize = 11;
    static constexpr const char* symbol = "info.circle";
    static constexpr const char* exemption = "the full sentence is read on a click, in its panel";

    InfoButton(const QString& label, const ControlHelp& help, std::optional<QString> surface, DefaultsStore& store,
               QWidget* parent = nullptr);
    ~InfoButton() override;

    const QString& label() const { return m_label; }
    const ControlHelp& help() const { return m_help; }
    bool isShowing() const { return m_popover != nullptr; }
    void setShowing(bool showing);
    // The glyph's colour now.
    QColor glyphColor() const;
    // The open popover's panel, none while closed.
    InfoPanel* panel() const;
    QWidget* popover() const { return m_popover; }

    // The glyph's side at the text size now: the 11 points grown, to an odd number of points.
    double glyphSide() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void showingChanged(bool showing);

protected:
    void paintEvent(QPaintEvent* event) override;
    void textScaleDidChange() override;

private:
    void open();
    void popoverClosed();

    QString m_label;
    ControlHelp m_help;
    std::optional<QString> m_surface;
    QPointer<QWidget> m_popover;
};

// The titled section of a settings surface: a heading row (the title upper-cased, 11 pt semibold,
// tracking 0.6, in the quiet ink; an ⓘ when the group has help; then room; then the accessory
// when there is one), 12 under it the group's content. Content that sets no colour of its own
// draws in "text1". Spoken as one group named by the title, its controls reachable inside. The
// heading carries the probe tag "rail.group." and the title without spaces in lower case (or the
// owner's own tag, used as passed), with the title as the owner wrote it.
#pragma once

#include "BrevixUI/ControlHelp/ControlHelp.h"

#include <QWidget>

#include <optional>

class DefaultsStore;
class InfoButton;
class RailTextLine;

class RailGroup : public QWidget {
    Q_OBJECT

public:
    static constexpr double headingSize = 11;
    static constexpr double headingTracking = 0.6;
    static constexpr int headingSpacing = 8;
    static constexpr int headingGap = 12;

    // `accessory` and `content` are made once by the owner and taken over (either may be none).
    RailGroup(const QString& title, std::optional<QString> tagOverride, std::optional<ControlHelp> help,
              QWidget* accessory, QWidget* content, DefaultsStore& store, QWidget* parent = nullptr);
    RailGroup(const QString& title, std::optional<QString> tagOverride, std::optional<ControlHelp> help,
              QWidget* content, DefaultsStore& store, QWidget* parent = nullptr);

    // "rail.group." + the title lower-cased without its spaces (U+0020 only), or the override.
    static QString probeTag(const QString& title, const std::optional<QString>& tagOverride);

    const QString& title() const { return m_title; }
    QWidget* heading() const { return m_heading; }
    RailTextLine* headingText() const { return m_headingText; }
    InfoButton* infoButton() const { return m_info; } // none without help
    QWidget* accessory() const { return m_accessory; }
    QWidget* content() const { return m_content; }

private:
    void inkContent();

    QString m_title;
    QWidget* m_heading;
    RailTextLine* m_headingText;
    InfoButton* m_info = nullptr;
    QWidget* m_accessory;
    QWidget* m_content;
};

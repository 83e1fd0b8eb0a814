// The "Settings for" group at the top of the rail: two segments, all the pictures and "This
// picture", on a "controlRest" track, and, while this picture is chosen, the name of the picture
// the edits go to. It keeps no choice of its own: it shows the scope it is given and hands every
// press to its owner, even a press on the segment already chosen. One Tab stop, on the chosen
// segment; Left and Right (Home and End) choose the other and take the keyboard there.
#pragma once

#include "BrevixUI/AppModel/RailScope.h"
#include "BrevixUI/SettingsRail/RailButtonBase.h"
#include "DesignKit/Look/UIFont.h"

#include <QWidget>

#include <functional>
#include <optional>

class DefaultsStore;
class RailGroup;

// One segment: its words centred, drawn smaller down to half their size before they are cut.
class RailScopeSegment : public RailButtonBase {
    Q_OBJECT

public:
    static constexpr double titleSize = 13;
    static constexpr int minimumHeight = 30;
    static constexpr double tileRadius = 4;
    static constexpr const char* exemption = "the segment's own words are its name";

    RailScopeSegment(RailScope scope, std::function<void(RailScope)> onChoose, DefaultsStore& store,
                     QWidget* parent = nullptr);

    RailScope scope() const { return m_scope; }
    void setState(const QString& title, bool chosen);
    bool isChosen() const { return isChecked(); }
    // The font the title is drawn in at `width`: the scaled 13 pt, shrunk to fit, never below half.
    UIFont titleFont(double width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A press never flips the shown choice: the owner's scope decides it.
    void nextCheckState() override {}

private:
    UIFont fullFont() const;

    RailScope m_scope;
};

// The picture's name: one line cut in the middle, spoken "Editing <name>".
class RailScopeName : public QWidget {
    Q_OBJECT

public:
    static constexpr double textSize = 11;

    RailScopeName(DefaultsStore& store, QWidget* parent = nullptr);

    void setFileName(const QString& name);
    const QString& fileName() const { return m_fileName; }
    // The name as drawn: control characters (line breaks, tabs ...) become spaces.
    static QString drawable(const QString& name);
    UIFont font() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_fileName;
    DefaultsStore& m_store;
};

class RailScopeSwitch : public QWidget {
    Q_OBJECT

public:
    static constexpr int trackInset = 2;
    static constexpr int segmentSpacing = 2;
    static constexpr double trackRadius = 8;
    static constexpr int lineSpacing = 8;

    RailScopeSwitch(int count, std::optional<QString> fileName, RailScope scope, std::function<void(RailScope)> onChoose,
                    DefaultsStore& store, QWidget* parent = nullptr);

    // "All pictures" for one picture, else "All <count> pictures".
    static QString allTitle(int count);

    void setState(int count, std::optional<QString> fileName, RailScope scope);

    RailGroup* group() const { return m_group; }
    QWidget* track() const { return m_track; }
    RailScopeSegment* allSegment() const { return m_all; }
    RailScopeSegment* pictureSegment() const { return m_picture; }
    // Shown only while the picture scope is chosen and a name is known.
    RailScopeName* nameLine() const { return m_name; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RailGroup* m_group;
    QWidget* m_track;
    RailScopeSegment* m_all;
    RailScopeSegment* m_picture;
    RailScopeName* m_name;
};

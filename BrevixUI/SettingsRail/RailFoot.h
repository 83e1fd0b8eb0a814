// The fixed strip at the bottom of the settings rail, 108 high and as wide as the rail: the Save
// button while nothing is being worked on, a plain "Cancel" while work runs, 20 in from each side
// and centred top to bottom, under a 1-pt "borderStrong" rule. It draws no background: the
// rail's surface shows through. It decides nothing: the owner gives the titles, whether work
// runs and the two actions. The Save button speaks the owner's spoken title when there is one
// (say, with the number of pictures) while its probe reports the title it shows. An owner may add
// a waiting line, drawn small under the button (the rail gives none).
#pragma once

#include "BrevixUI/SettingsRail/RailButtonBase.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class DefaultsStore;
class SaveButton;

// The foot's "Cancel": 17 pt semibold "text1" words, no fill, 44 high and full width.
class RailCancelButton : public RailButtonBase {
    Q_OBJECT

public:
    RailCancelButton(std::function<void()> action, DefaultsStore& store, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class RailFoot : public QWidget {
    Q_OBJECT

public:
    static constexpr double footHeight = 108;
    static constexpr double sidePadding = 20;
    static constexpr double ruleHeight = 1;
    static constexpr const char* primaryTag = "rail.foot.primary";
    static constexpr const char* cancelTag = "rail.foot.cancel";
    static constexpr const char* waitingTag = "rail.foot.waiting";
    static constexpr double waitingSize = 12;
    static constexpr const char* saveExemption = "the button says Save; its shortcut is in the File menu";
    static constexpr const char* cancelExemption = "the button says Cancel";

    RailFoot(bool isWorking, const QString& saveTitle, std::optional<QString> spokenTitle, std::function<void()> onSave,
             std::function<void()> onCancel, DefaultsStore& store, QWidget* parent = nullptr);

    bool isWorking() const { return m_isWorking; }
    // Ready shows Save, working shows Cancel; the other one is gone, not hidden.
    void setWorking(bool working);
    void setSaveTitle(const QString& title, std::optional<QString> spokenTitle);
    // None removes the line.
    void setWaitingLine(std::optional<QString> line);
    const std::optional<QString>& waitingLine() const { return m_waitingLine; }
    // The see-through child over the painted waiting line that carries its tag; hidden without one.
    QWidget* waitingProbe() const { return m_waitingProbe; }

    // The button shown now: exactly one of the two is there.
    SaveButton* saveButton() const { return m_save; }
    RailCancelButton* cancelButton() const { return m_cancel; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QRectF waitingRect() const;
    void placeWaitingLine();
    void nameSave();

    bool m_isWorking;
    QString m_saveTitle;
    std::optional<QString> m_spokenTitle;
    std::function<void()> m_onSave;
    std::function<void()> m_onCancel;
    DefaultsStore& m_store;
    QPointer<SaveButton> m_save;
    QPointer<RailCancelButton> m_cancel;
    std::optional<QString> m_waitingLine;
    QWidget* m_waitingProbe = nullptr;
};

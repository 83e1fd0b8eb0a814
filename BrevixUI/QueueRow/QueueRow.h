// One picture of the batch as a list row (see QueueRowPlan): painted from its plan, with the tick
// box, the thumbnail, the status mark, the in-place name and the own-settings tag as child
// controls. It holds no model: its owner sets values and actions on every update, by the
// picture's id, and the row changes in place, so a rename being typed survives a running batch.
// Every action may be absent; an absent action turns its gesture off.
//
// Clicks on the line: Meta-click calls nothing (the list's context menu is the right button's);
// the second click of a double-click opens; Shift- or Ctrl-click toggles, or selects alone when
// the row cannot toggle; a plain click selects the picture alone.
#pragma once

#include "BrevixUI/QueueRow/QueueRowPlan.h"

#include <QWidget>

#include <functional>

class DefaultsStore;
class FileMarkButton;
class OwnSettingsTag;
class RenameableName;
class RowThumbnail;
class RowTickBox;

struct QueueRowActions
{
    std::function<void()> onToggle;
    std::function<void(const std::optional<QString>&)> onRename;
    std::function<void()> onRenameStarted;
    std::function<void()> onSelectOnly;
    std::function<void()> onOpen;
    std::function<void()> onRemedy;
};

class QueueRow : public QWidget {
    Q_OBJECT

public:
    QueueRow(DefaultsStore& store, const QueueRowValues& values, QueueRowActions actions, QWidget* parent = nullptr);

    void setValues(const QueueRowValues& values);
    void setActions(QueueRowActions actions);
    // Where the thumbnail comes from when it is painted, instead of the values' picture.
    void setThumbnailSource(std::function<QImage()> source);
    const QueueRowValues& values() const { return m_values; }
    // The row at the list's keyboard cursor: its status mark (whose panel holds the picture's
    // advice and remedy) is then the one Tab stop of the rows, right after the list.
    void setKeyboardCursor(bool cursor);
    bool isKeyboardCursor() const { return m_cursor; }

    QueueRowPlan plan() const;
    bool isHovering() const { return m_isHovering; }

    RowTickBox* tickBox() const { return m_tickBox; }
    RowThumbnail* thumbnail() const { return m_thumbnail; }
    FileMarkButton* markButton() const { return m_mark; }
    RenameableName* nameView() const { return m_name; }
    OwnSettingsTag* ownTag() const { return m_ownTag; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QueueRowPlan planFor(double width) const;
    void rebuildChildren(const QueueRowValues& before, bool first);
    void relayout();
    void run(QueueRowClick click);
    void refresh();

    DefaultsStore& m_store;
    QueueRowValues m_values;
    QueueRowActions m_actions;
    bool m_isHovering = false;
    bool m_cursor = false;
    bool m_pressedOnLine = false;
    bool m_releaseAfterDoubleClick = false;
    RowTickBox* m_tickBox;
    RowThumbnail* m_thumbnail;
    FileMarkButton* m_mark = nullptr;
    RenameableName* m_name = nullptr;
    OwnSettingsTag* m_ownTag = nullptr;
};

// The output name of one picture in its list row, renamed in place. At rest it is one line of
// plain text (the custom name, else the file's name without its last extension); asked to begin,
// it becomes a field holding that name with the keyboard in it. Return or leaving the field
// commits once, Escape cancels. The view never changes the batch: it hands the new name (none:
// back to the file's own name) to its owner's closure.
//
// While editing, the field's surface and border reach 6 pt beyond the name at the sides and 4 pt
// above and below, so the widget is placed that much larger than the name's room in the row (see
// contentMargins()); at rest those margins are clear and the text sits where the row put it.
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class DefaultsStore;
class QLineEdit;

class RenameableName : public QWidget {
    Q_OBJECT

public:
    using Commit = std::function<void(const std::optional<QString>&)>;

    static constexpr double radius = 8;
    static QMargins contentMargins() { return {6, 4, 6, 4}; }
    static QString exemption()
    {
        return QStringLiteral("renaming is Return or the right-click menu, told in the Guide; a tag on every row was "
                              "noise (owner, 2026-09-16)");
    }

    RenameableName(DefaultsStore& store, Commit onRename, std::function<void()> onBegan = {}, QWidget* parent = nullptr);

    // The owner's values on every update. A rise of `beginRequested` begins editing; while
    // editing, a new custom name waits until editing ends.
    void setValues(const QString& fileName, const std::optional<QString>& customName, bool beginRequested);

    QString shownName() const;
    bool isEditing() const { return m_isEditing; }
    QString draft() const;
    QLineEdit* field() const { return m_field; }
    UIFont font() const;

    void begin();
    void commit();
    void cancel();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // At rest a click belongs to the row under the name.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void refreshTip();
    void placeField();
    void closeField();

    DefaultsStore& m_store;
    Commit m_onRename;
    std::function<void()> m_onBegan;
    QString m_fileName;
    std::optional<QString> m_customName;
    bool m_beginRequested = false;
    bool m_isEditing = false;
    bool m_shownOnce = false;
    QString m_draft;
    QLineEdit* m_field;
};

// The name a picture shows: its custom name, else its file name without the last extension.
QString shownName(const QString& fileName, const std::optional<QString>& customName);

// What a commit hands the owner: the draft trimmed (line breaks inside become spaces); the
// current custom name when that equals the name shown, so an unchanged rename changes nothing;
// none when nothing is left.
std::optional<QString> committedName(const QString& draft, const QString& shown,
                                     const std::optional<QString>& customName);

// The one-line editor of an exact output size: width field, link toggle, height field, a
// flexible space and Apply, 8 apart. Typing never changes the setting: the owner hears of a size
// only through onCommit, from Apply (enabled, in the accent ink, for a valid size other than the
// committed one) or from Return in either field (also with the committed size itself). While
// linked, typing in the focused field rewrites the other to the committed size's proportions
// (CustomSizePlan). The texts follow the committed size when the row is first shown and whenever
// the owner changes it, replacing anything typed. The link toggle only flips the owner's
// binding. The two fields are tagged "rail.size.width" and "rail.size.height" with their texts;
// the row is one accessibility element, "Custom size", holding its controls. Main thread.
#pragma once

#include "BrevixUI/RailControls/CustomSizePlan.h"
#include "BrevixUI/SettingsRail/RailBinding.h"

#include <QWidget>

#include <functional>

class DefaultsStore;
class QAbstractButton;
class RailField;

class CustomSizeFields : public QWidget {
    Q_OBJECT

public:
    using Field = CustomSizeField;
    using Commit = std::function<void(qint64 width, qint64 height)>;

    CustomSizeFields(qint64 width, qint64 height, RailBinding<bool> linked, Commit onCommit, DefaultsStore& store,
                     QWidget* parent = nullptr);

    // The owner's committed size; a different one replaces the texts.
    void setCommittedSize(qint64 width, qint64 height);
    PixelSize committedSize() const { return m_committed; }
    // The owner's link changed.
    void linkedDidChange();

    const QString& widthText() const { return m_widthText; }
    const QString& heightText() const { return m_heightText; }
    // The field that has the keyboard, if either.
    std::optional<Field> focus() const;
    CustomSizePlan plan() const;

    RailField* widthField() const { return m_widthField; }
    RailField* heightField() const { return m_heightField; }
    QAbstractButton* linkToggle() const { return m_link; }
    QAbstractButton* applyButton() const { return m_apply; }

    // Apply or Return: the draft size to the owner, when there is one.
    void commit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void typed(Field field, const QString& text);
    void textsFromCommitted();
    void refresh();

    PixelSize m_committed;
    RailBinding<bool> m_linked;
    Commit m_onCommit;
    DefaultsStore& m_store;
    QString m_widthText;
    QString m_heightText;
    bool m_shown = false;
    RailField* m_widthField;
    RailField* m_heightField;
    QAbstractButton* m_link;
    QAbstractButton* m_apply;
};

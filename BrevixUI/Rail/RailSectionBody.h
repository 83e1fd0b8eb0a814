// The body of a rail group that follows the app model itself: a leading column of pieces, each
// with a stable id, worked out afresh after the model changes, at most once per event-loop turn.
// A piece keeps its widget while its id and version stay, and is only updated in place, so a
// field keeps its focus and a slider its drag; a new version (a row that becomes marked, a note
// with other words) makes that one widget anew. Main thread.
#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppModel;
class QVBoxLayout;

struct RailPiece
{
    QString id;
    QString version;  // another version makes the widget anew
    int paddingAbove = 0;
    std::function<QWidget*()> make;
    std::function<void(QWidget*)> update; // after every sync that keeps the widget; may be empty
    Qt::Alignment alignment = {};         // in the column; none spans its width
};

class RailSectionBody : public QWidget {
    Q_OBJECT

public:
    // Works the pieces out at once instead of on the next turn (tests, proofs).
    void syncNow();
    // The widget of a piece shown now; none when the piece is not shown.
    QWidget* piece(const QString& id) const;
    QStringList pieceIDs() const;
    int paddingAbove(const QString& id) const;

protected:
    RailSectionBody(AppModel& model, QWidget* parent);

    AppModel& model() const { return m_model; }
    // What to show now; called on the main thread by every sync.
    virtual QList<RailPiece> pieces() = 0;
    // Runs before the pieces are worked out.
    virtual void willSync() {}
    // Runs after the pieces are shown in their places.
    virtual void didSync() {}
    void scheduleSync();
    // Pieces that go are hidden at once and deleted on the next turn, for a body whose sync may
    // run while one of its own controls is still handling the press that led to it.
    void setRetiresPiecesLater(bool later) { m_retiresLater = later; }
    // Height beyond what the pieces need stays below them.
    void setKeepsSpaceBelow(bool keeps) { m_keepsSpaceBelow = keeps; }

private:
    void retire(QWidget* widget) const;

    AppModel& m_model;
    QVBoxLayout* m_stack;
    QList<RailPiece> m_shown;
    QHash<QString, QPointer<QWidget>> m_widgets;
    bool m_syncPending = false;
    bool m_retiresLater = false;
    bool m_keepsSpaceBelow = false;
};

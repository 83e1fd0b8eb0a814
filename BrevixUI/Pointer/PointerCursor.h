// A widget's request for a pointer while the mouse is over it. Every hover movement inside renews
// the claim (so it becomes the latest); leaving, hiding, going away or asking for none releases it.
// A request made inside another ranks one deeper: the depth is the number of widgets around this
// one that carry a request of their own.
#pragma once

#include <QCursor>
#include <QObject>
#include <QUuid>

#include <optional>

class QWidget;

class PointerCursor : public QObject {
    Q_OBJECT

public:
    // Attaches to `view` (a child of it, living as long as it does), or updates the one it has.
    static PointerCursor* attach(QWidget* view, std::optional<QCursor> cursor);
    static PointerCursor* of(const QWidget* view);
    // The nesting depth a request on `view` has: the requests on the widgets around it.
    static qint64 depthAt(const QWidget* view);

    ~PointerCursor() override;

    // A different pointer while the mouse is inside renews the claim with it; none releases it.
    void setCursor(std::optional<QCursor> cursor);
    const std::optional<QCursor>& cursor() const { return m_cursor; }
    bool isInside() const { return m_inside; }
    const QUuid& id() const { return m_id; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PointerCursor(QWidget* view);
    void updateClaim();
    void leave();

    QWidget* m_view;
    std::optional<QCursor> m_cursor;
    QUuid m_id = QUuid::createUuid();
    bool m_inside = false;
};

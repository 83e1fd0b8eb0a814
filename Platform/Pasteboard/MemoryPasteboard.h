#pragma once
// A pasteboard kept in memory, for tests: copies "made by other applications" with copy(), and
// switches for refused access, failing writes and change notices that come late.

#include "Platform/Pasteboard/Pasteboard.h"

#include <QMap>

class MemoryPasteboard : public Pasteboard {
public:
    using Items = QMap<QString, QByteArray>;

    qint64 changeCount() const override { return m_changeCount; }
    std::optional<QStringList> types() const override;
    std::optional<QByteArray> data(const QString& type) const override;
    void clearContents() override;
    bool setData(const QByteArray& data, const QString& type) override;
    bool holdsOwnWrite() const override { return m_ownWrite; }
    Access access() const override { return m_access; }
    // From the file-URL entry read as a URI list ("file:///a.jpg\r\n...").
    QStringList filePaths() const override;
    // Any type that names a picture: PNG, JPEG, TIFF or "public.image" itself.
    bool offersImage() const override;

    // Another application puts these types on the pasteboard (an empty map offers nothing).
    void copy(const Items& items);
    Items items() const { return m_items; }

    void setAccess(Access access) { m_access = access; }
    // While set, setData stores nothing and reports failure.
    void setFailsWrites(bool fails) { m_failsWrites = fails; }
    // While set, this object's own writes do not move the counter until deliverLateChanges().
    void setDelaysOwnChanges(bool delays) { m_delaysOwnChanges = delays; }
    void deliverLateChanges();

private:
    void ownChange();

    Items m_items;
    bool m_empty = true;
    qint64 m_changeCount = 0;
    qint64 m_lateChanges = 0;
    bool m_ownWrite = false;
    bool m_failsWrites = false;
    bool m_delaysOwnChanges = false;
    Access m_access = Access::granted;
};

#pragma once
// The desktop's clipboard through QClipboard. The counter moves on every dataChanged; pictures
// are read and written by MIME type (image/png, image/jpeg, image/tiff); files copied in a file
// manager are recognised by a file: entry in text/uri-list or by the desktops' own copied-files
// types.
//
// X11 lets an application read the clipboard at any time. A native Wayland session shows the
// clipboard to an application only while one of its windows has the focus, so watching it from
// the background cannot work there: access() answers `denied` in such a session.

#include "Platform/Pasteboard/Pasteboard.h"

#include <QObject>
#include <QPointer>

class QClipboard;
class QMimeData;

class SystemPasteboard : public QObject, public Pasteboard {
    Q_OBJECT

public:
    // The application's clipboard, unless another is given. Needs a QGuiApplication.
    explicit SystemPasteboard(QClipboard* clipboard = nullptr, QObject* parent = nullptr);

    qint64 changeCount() const override { return m_changeCount; }
    std::optional<QStringList> types() const override;
    std::optional<QByteArray> data(const QString& type) const override;
    void clearContents() override;
    bool setData(const QByteArray& data, const QString& type) override;
    bool holdsOwnWrite() const override;
    Access access() const override;
    QStringList filePaths() const override;
    // Any "image/..." format, which is how desktops offer a copied picture's bytes.
    bool offersImage() const override;

    // Whether a session shows the clipboard to focused windows only: a Wayland platform plugin,
    // or a Wayland display with no X11 plugin in use. The headless plugins have a clipboard of
    // their own and are no such session.
    static bool isFocusOnlySession(const QString& platformName, const QByteArray& waylandDisplay);

    // The MIME types a type is read from and written under ("" when none).
    static QString mimeType(const QString& type);

private:
    QClipboard* m_clipboard;
    qint64 m_changeCount = 0;
    // Deleted by QClipboard once another owner takes over, which clears the pointer.
    QPointer<const QMimeData> m_written;
};

#pragma once
// Quick Look's preview window: a non-modal window of its own that shows the original files of a
// list one at a time, titled with the file name and, for several, "2 of 3". Left and Right (or
// its two buttons) step through the list without wrapping; Space and Escape close it. It opens
// over the main window the first time, and where it was left after that.
//
// Each picture is decoded off the main thread at most at the screen's size, upright and in sRGB;
// a decode that lands after the window moved on (or was deleted) is dropped. A file that is gone,
// is not a regular file or cannot be read shows the "photo" placeholder and its name. Main thread.

#include "BrevixUI/AppModel/QuickLookPanel.h"

#include <QImage>
#include <QList>
#include <QUrl>
#include <QWidget>

#include <memory>

class QToolButton;
class ThumbnailDecoder;

class QuickLookPreviewWindow final : public QWidget, public QuickLookWindow
{
    Q_OBJECT
public:
    explicit QuickLookPreviewWindow(std::shared_ptr<const ThumbnailDecoder> decoder, QWidget* parent = nullptr);

    // The panel the application gives its model: it makes this window on first use (when there
    // is an application object) and deletes it when the application quits.
    static std::shared_ptr<QuickLookPanel> makePanel(std::shared_ptr<const ThumbnailDecoder> decoder);

    bool isShown() const override { return isVisible(); }
    void reload(const QList<QUrl>& urls) override;
    void dismiss() override { hide(); }

    // Moves by `by` pictures within the list (no wrapping).
    void step(int by);
    int currentIndex() const { return m_index; }
    const QList<QUrl>& urls() const { return m_urls; }
    // The decoded picture shown now; null while it decodes or when it could not be read.
    const QImage& picture() const { return m_picture; }
    bool showsPlaceholder() const { return !m_decoding && m_picture.isNull(); }
    // The long edge, in pixels, a picture is decoded at.
    int decodeLongEdge() const;

    static QString titleFor(const QString& fileName, int index, int count);

signals:
    // A decode for the picture shown now has landed (picture or placeholder).
    void pictureSettled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCurrent();
    void settle(quint64 ticket, const QImage& picture);
    QString currentName() const;
    void placeButtons();

    std::shared_ptr<const ThumbnailDecoder> m_decoder;
    QList<QUrl> m_urls;
    int m_index = 0;
    QImage m_picture;
    bool m_decoding = false;
    quint64 m_ticket = 0;
    QToolButton* m_previous;
    QToolButton* m_next;
    bool m_placed = false;
};

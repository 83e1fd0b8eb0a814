// The common ground of the small widgets that paint words of their own in the interface font at a
// size that follows the text scale (a rail line, a warning, a watch-folder line or notice, a
// logo's badge): the words, a new layout and paint when they or the text scale change, and one
// line painted centred in a box. A widget whose words are its whole meaning is spoken as them.
#pragma once

#include <QWidget>

class DefaultsStore;
class QPainter;
class UIFont;

class ScaledTextWidget : public QWidget {
    Q_OBJECT

public:
    enum class Speech { silent, asText };

    const QString& text() const { return m_text; }
    void setText(const QString& text);

    // Where a line of `font` in a box `height` high puts its baseline: centred; in a box shorter
    // than the font (large text in a fixed-height row) the room given up is the leading above
    // the letters rather than the tails below them, as long as capitals still fit.
    static double baseline(const UIFont& font, double height);
    // `shown` on one line in `box` (already cut to fit), in `ink`, on the baseline above.
    static void paintLine(QPainter& painter, const UIFont& font, const QRectF& box, const QString& shown,
                          const QColor& ink);

protected:
    ScaledTextWidget(const QString& text, Speech speech, DefaultsStore& store, QWidget* parent);

    DefaultsStore& store() const { return m_store; }

private:
    QString m_text;
    Speech m_speech;
    DefaultsStore& m_store;
};

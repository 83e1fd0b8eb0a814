// A tinted line under the watch-folder list's buttons that says why something was refused or
// switched off: the tone's glyph, 6 apart from the sentence (11 px, wrapping onto as many lines as
// it needs, never cut), both in the tone's colour, padded 8 on a radius-8 fill of that colour at
// 10 %. The text is plain: names from the file system are never read as markup. Main thread.
#pragma once

#include "BrevixUI/SettingsRail/ScaledTextWidget.h"
#include "DesignKit/Controls/TextBlock.h"

#include <QRectF>

class WatchFolderNotice : public ScaledTextWidget {
    Q_OBJECT

public:
    enum class Tone { danger, warning };

    static constexpr double padding = 8;
    static constexpr double gap = 6;
    static constexpr double radius = 8;
    static constexpr double glyphSize = 11; // at 100 %; it grows with the sentence

    // "dangerInk" or "warning".
    static QString colorToken(Tone tone);
    // "exclamationmark.triangle" or "info.circle".
    static QString symbol(Tone tone);

    struct Plan
    {
        QRectF glyph;
        TextBlock text;
        QPointF textTopLeft;
        QSizeF size;
    };
    static Plan plan(const QString& text, double width, const DefaultsStore& store);

    WatchFolderNotice(const QString& text, Tone tone, DefaultsStore& store, QWidget* parent = nullptr);

    Tone tone() const { return m_tone; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone m_tone;
};

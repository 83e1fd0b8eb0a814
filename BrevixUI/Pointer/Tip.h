// A control's hover tip, attached to the control's widget: the tip shows after resting on it
// (see TipHost), follows the "showsHoverLabels" preference live, and sets the control's
// accessible description to the tip text. An exempt control gets no description from its tip:
// the tip clears one it set itself and leaves one the control's owner set (a spoken hint of its
// own). A forced tip drawn in place instead: a parent names a tip's text with setForcedTip(), and
// the tip with exactly that text under it draws its bubble 8 px above its control, whatever the
// preference (for proofs).
#pragma once

#include "BrevixUI/Pointer/TipBubble.h"
#include "BrevixUI/Pointer/TipContent.h"

#include <QObject>
#include <QPointer>

#include <optional>

class DefaultsStore;
class QWidget;
class TipBubbleView;
class TipHost;

class Tip : public QObject {
    Q_OBJECT

public:
    // How far a forced bubble sits above its control: a one-line bubble (37 px) plus the 8 px
    // gap, fixed whatever the text scale, so the beak's tip ends 8 px above the control.
    static constexpr int forcedOffset = 45;

    // Attaches to `control` (a child of it), or updates the tip it has.
    static Tip* attach(QWidget* control, const TipContent& content, DefaultsStore& store);
    static Tip* of(const QWidget* control);

    // Names the tip drawn in place for `scope` and everything inside it; none clears it.
    static void setForcedTip(QWidget* scope, std::optional<QString> text);
    static std::optional<QString> forcedTip(const QWidget* widget);
    // Draws `content`'s bubble in place above `area` (in `control`'s coordinates) while the forced
    // tip in scope names its text, else deletes `bubble`. A view that paints several choices
    // calls it with each choice's area after a move, resize, show or hide.
    static void showForced(QPointer<TipBubbleView>& bubble, QWidget* control, const QRect& area,
                           const TipContent& content, const DefaultsStore& store);

    void setContent(const TipContent& content);
    const TipContent& content() const { return m_content; }
    bool labelsEnabled() const;
    TipHost& host() const { return *m_host; }
    // The bubble drawn in place, when forced.
    TipBubbleView* forcedBubble() const { return m_forced; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tip(QWidget* control, DefaultsStore& store);
    void apply();

    QWidget* m_control;
    DefaultsStore& m_store;
    TipContent m_content;
    TipHost* m_host;
    QPointer<TipBubbleView> m_forced;
    QString m_spokenHint; // the accessible description this tip last set
};

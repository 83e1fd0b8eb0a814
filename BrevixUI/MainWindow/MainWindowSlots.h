#pragma once
// The regions of the main window that other views fill, each a named slot: the top bar, the rail,
// the deck, the filmstrip, the stage's content once the batch has pictures (the hero over the
// crop stage or the split preview, the grid, the list), the watermark editor, and the three
// notices over the stage (trouble banner, fail block, undo notice). Each slot makes its widget
// for the window; the window places it, shows and hides it, and animates the notices.
//
// placeholders() fills every slot with a plain stand-in named "slot.<region>": the bars and the
// rail as empty panels, the watermark editor as its bar with Cancel over an empty canvas (so the
// window always has a way back to the batch), the notices as a rounded panel with their texts
// and buttons, the drop motion as a slot that draws nothing.

#include "BrevixCore/Troubles/ItemTrouble.h"
#include "BrevixCore/Troubles/Trouble.h"
#include "BrevixUI/MainWindow/MainWindowPlan.h"

class DropMotionSlot;

#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
class QWidget;

struct MainWindowSlots
{
    using Region = std::function<QWidget*(QWidget* parent)>;
    using TroubleAction = std::function<void(Trouble::Action)>;

    Region topBar;
    Region rail;
    Region deck;
    Region filmstrip;
    Region watermarkEditor;
    // Made again whenever the stage's kind of content changes (never for the drop invitation).
    std::function<QWidget*(StageContent content, QWidget* parent)> stageContent;
    std::function<QWidget*(const Trouble& trouble, TroubleAction onAction, std::function<void()> onClose,
                           QWidget* parent)>
        troubleBanner;
    std::function<QWidget*(const ItemTrouble& trouble, TroubleAction onAction, QWidget* parent)> failBlock;
    std::function<QWidget*(const QString& text, QWidget* parent)> undoFlyout;
    // The picture whose failure block the stage shows (the hero's rule); the placeholder shows
    // none ever.
    std::function<std::optional<int>(const AppModel& model)> failBlockPicture;
    // The application's icon for the drop invitation; none, or a null pixmap, shows no icon.
    std::function<QPixmap()> appIcon;
    // The drop motion behind the invitation, made with each invitation (the plain slot draws
    // nothing).
    std::function<DropMotionSlot*(QWidget* parent)> dropMotionScene;
    // The line under the stage while the batch works, given the settled share through its
    // "fraction" property; none keeps the window's own plain line.
    Region workLine;

    static MainWindowSlots placeholders();
};

namespace MainWindowPlaceholder {

// Heights and widths the stand-ins take until their views land.
inline constexpr int topBarHeight = 52;
inline constexpr int deckHeight = 44;
inline constexpr int filmstripHeight = 76;

inline constexpr int editorBarHeight = 52;
inline const QString editorMissingLine = QStringLiteral("The watermark editor is not part of this version yet.");

// An empty region in the "panel" colour, named "slot.<name>".
QWidget* region(const QString& name, QWidget* parent);
// The editor's stand-in: the bar titled "Watermark" with its Cancel, which leaves the edit
// through the enclosing window, over a canvas that says why it is empty.
QWidget* watermarkEditor(QWidget* parent);
// A rounded "panel" notice: its title, its detail when there is one, and one button per action.
QWidget* notice(const QString& name, const QString& title, const QString& detail,
                const QList<std::pair<QString, std::function<void()>>>& buttons, QWidget* parent);

}

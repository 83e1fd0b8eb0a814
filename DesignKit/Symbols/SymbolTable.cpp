#include "DesignKit/Symbols/SymbolTable.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace SymbolTable {

namespace {

// Adwaita draws filled 16-unit shapes at a single weight; ours are stroked and follow the weight.
const QList<Entry> table = [] {
    QList<Entry> list{
        // The crop stage's placeholder while its picture loads.
        {"photo", Source::adwaita, "mimetypes/image-x-generic-symbolic.svg"},
        // The deck and the filmstrip: the layout switch, the overlay cycle, the receipt, the step
        // buttons, the menus' indicator and the pick tick. Adwaita has the grid, the list and the
        // open and crossed eye; the half-closed eye, the ticked circle and thin chevrons are ours.
        {"square.grid.2x2", Source::adwaita, "actions/view-grid-symbolic.svg"},
        {"list.bullet", Source::adwaita, "actions/view-list-bullet-symbolic.svg"},
        {"eye", Source::adwaita, "actions/view-reveal-symbolic.svg"},
        {"eye.slash", Source::adwaita, "actions/view-conceal-symbolic.svg"},
        {"eye.half.closed", Source::ours, "eye.half.closed.svg"},
        {"checkmark.circle", Source::ours, "checkmark.circle.svg"},
        {"checkmark", Source::ours, "checkmark.svg"},
        {"chevron.left", Source::ours, "chevron.left.svg"},
        {"chevron.right", Source::ours, "chevron.right.svg"},
        {"chevron.down", Source::ours, "chevron.down.svg"},
        // The turn panel's turns, the crop bar's turn control and the rotate pointer: one rotation
        // arrow and its exact mirror, unlike the refresh loop and the undo hook.
        {"arrow.clockwise", Source::adwaita, "actions/object-rotate-right-symbolic.svg"},
        {"arrow.counterclockwise", Source::adwaita, "actions/object-rotate-left-symbolic.svg"},
        // The turn panel's flips: Adwaita's flip icons are plain double arrows, which read as
        // resizing; ours show a shape and its mirror image.
        {"arrow.left.and.right.righttriangle.left.righttriangle.right", Source::ours,
         "arrow.left.and.right.righttriangle.left.righttriangle.right.svg"},
        {"arrow.up.and.down.righttriangle.up.righttriangle.down", Source::ours,
         "arrow.up.and.down.righttriangle.up.righttriangle.down.svg"},
        // The rail's "Use batch" notes: the undo arrow turns back to the batch's value.
        {"arrow.uturn.backward", Source::adwaita, "actions/edit-undo-symbolic.svg"},
        // Adwaita has one diagonal pair (outward to the top right and bottom left) and not its
        // mirror; a resize pointer pair must mirror each other exactly, so both are ours.
        {"arrow.up.left.and.arrow.down.right", Source::ours, "arrow.up.left.and.arrow.down.right.svg"},
        {"arrow.up.right.and.arrow.down.left", Source::ours, "arrow.up.right.and.arrow.down.left.svg"},
        // Adwaita's zoom-in is a plus in a square, not a magnifying glass.
        {"plus.magnifyingglass", Source::ours, "plus.magnifyingglass.svg"},
        // Shape pills: Adwaita has neither a crop mark nor a magic wand.
        {"crop", Source::ours, "crop.svg"},
        {"wand.and.rays", Source::ours, "wand.and.rays.svg"},
        // Preset pills' delete button: ours thickens with the weight it is drawn at.
        {"xmark", Source::ours, "xmark.svg"},
        // The custom size's link toggle: Adwaita's insert-link is a bar between two caps, not a chain.
        {"link", Source::ours, "link.svg"},
        // The own-settings marker: Adwaita has no row of sliders.
        {"slider.horizontal.3", Source::ours, "slider.horizontal.3.svg"},
        // The Save button's download mark, the ⓘ of a control's help and the rail's header icon:
        // Adwaita's are a folder, a filled disc and a bare plus.
        {"arrow.down.to.line", Source::ours, "arrow.down.to.line.svg"},
        {"info.circle", Source::ours, "info.circle.svg"},
        {"plus.circle", Source::ours, "plus.circle.svg"},
        // The watch-folder row's remove button: Adwaita's minus is bare.
        {"minus.circle", Source::ours, "minus.circle.svg"},
        // The list head's sort arrows and select-all box: Adwaita's arrows are heavy filled
        // pointers and it has no box with a minus or a filled tick.
        {"arrow.down", Source::ours, "arrow.down.svg"},
        {"arrow.up", Source::ours, "arrow.up.svg"},
        {"arrow.up.arrow.down", Source::ours, "arrow.up.arrow.down.svg"},
        {"square", Source::ours, "square.svg"},
        {"minus.square", Source::ours, "minus.square.svg"},
        {"checkmark.square.fill", Source::ours, "checkmark.square.fill.svg"},
        // The split preview's compare toggle: a frame with its left half filled.
        {"rectangle.lefthalf.inset.filled", Source::ours, "rectangle.lefthalf.inset.filled.svg"},
        // The save-trouble banner's warning glyph.
        {"exclamationmark.triangle", Source::adwaita, "status/dialog-warning-symbolic.svg"},
        // The rail's watermark actions: edit, copy and the bin.
        {"pencil", Source::adwaita, "actions/document-edit-symbolic.svg"},
        {"square.on.square", Source::adwaita, "actions/edit-copy-symbolic.svg"},
        {"trash", Source::adwaita, "places/user-trash-symbolic.svg"},
        // The top strip's search field: the magnifier, and the filter's funnel of three shrinking
        // lines, which Adwaita lacks.
        {"magnifyingglass", Source::adwaita, "actions/edit-find-symbolic.svg"},
        {"line.3.horizontal.decrease", Source::ours, "line.3.horizontal.decrease.svg"},
        // The top strip: Redo is Undo's mirror; the privacy note's padlock.
        {"arrow.uturn.forward", Source::adwaita, "actions/edit-redo-symbolic.svg"},
        {"lock", Source::adwaita, "status/changes-prevent-symbolic.svg"},
        // The History window's empty state: a plain clock face, which Adwaita has only as an alarm.
        {"clock", Source::ours, "clock.svg"},
        // The Settings window's pane list: the gear, the folder and the bell.
        {"gearshape", Source::adwaita, "emblems/emblem-system-symbolic.svg"},
        // The activity panel's foot: Open, Pause and Resume.
        {"arrow.up.forward.square", Source::ours, "arrow.up.forward.square.svg"},
        {"pause", Source::adwaita, "actions/media-playback-pause-symbolic.svg"},
        {"play", Source::adwaita, "actions/media-playback-start-symbolic.svg"},
        {"folder", Source::adwaita, "places/folder-symbolic.svg"},
        {"bell", Source::adwaita, "legacy/preferences-system-notifications-symbolic.svg"},
        // The feature catalogue's location chips: Adwaita has the sidebar, the gear, the folder and
        // the save arrow (the gear and the folder are the Settings window's, above); a window, its top strip, its menu bar, the tray, a bolt for the command
        // line, a pointing hand and a plain circle are ours.
        {"sidebar.right", Source::adwaita, "actions/sidebar-show-right-symbolic.svg"},
        {"square.and.arrow.down", Source::adwaita, "actions/document-save-symbolic.svg"},
        {"macwindow", Source::ours, "macwindow.svg"},
        {"rectangle.topthird.inset.filled", Source::ours, "rectangle.topthird.inset.filled.svg"},
        {"menubar.rectangle", Source::ours, "menubar.rectangle.svg"},
        {"menubar.dock.rectangle", Source::ours, "menubar.dock.rectangle.svg"},
        {"bolt", Source::ours, "bolt.svg"},
        {"hand.point.up.left", Source::ours, "hand.point.up.left.svg"},
        {"circle", Source::ours, "circle.svg"},
        // The features window's tab bar: What's New and the guide.
        {"sparkles", Source::ours, "sparkles.svg"},
        {"book", Source::ours, "book.svg"},
        // The watermark editor's problem line: a filled circle with the exclamation mark cut out.
        {"exclamationmark.circle.fill", Source::adwaita, "emblems/emblem-important-symbolic.svg"},
    };
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return qstrcmp(a.name, b.name) < 0; });
    return list;
}();

}

const QList<Entry>& entries()
{
    return table;
}

QStringList names()
{
    QStringList list;
    for (const Entry& entry : table)
        list.append(QString::fromLatin1(entry.name));
    return list;
}

std::optional<Entry> find(const QString& name)
{
    for (const Entry& entry : table)
        if (name == QLatin1String(entry.name))
            return entry;
    return std::nullopt;
}

std::optional<QString> filePath(const QString& name)
{
    const std::optional<Entry> entry = find(name);
    if (!entry)
        return std::nullopt;
    if (entry->source == Source::ours)
        return QStringLiteral(":/designkit/symbols/") + QString::fromLatin1(entry->file);
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
        QStringLiteral("icons/Adwaita/scalable/") + QString::fromLatin1(entry->file));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

}

// The catalogue's texts, in the words of this desktop: keys as the menus show them, the file
// manager, the tray icon, the command line. Each sentence states only what the application does
// on Linux; the words a user would search for occur in them.
#include "BrevixUI/Features/Feature.h"

#include "Platform/Bundle/AppIdentity.h"

namespace {

using Group = Feature::Group;

// One line of the table before it becomes a Feature. Rows are filled by position, so the order of
// these fields is the order of the values in each row, and it differs from Feature, where both
// texts follow the name directly. `summary` and `how` have the same type, as have `shortcut` and
// `at`, so swapping either pair still compiles and shows up only in the window. Nothing here is
// owned: copying a Row does not copy the arrays its lists refer to, so rows are for use inside the
// function that declares them.
struct Row {
    // Taken over as written and not passed through `text`, so the id stays the same whatever the
    // application is called. Ids are kept unique by hand: the loop in `catalogue` appends a row
    // without comparing it with earlier ones. The id "updates" is also named in that loop, so
    // renaming it in the table alone would list the entry in builds without an updater.
    const char* id;
    // Decides the heading, not the position: rows of different groups are mixed in the table, and
    // "find" (seeing) stands between "drop" and "drop-motion" (both compressing). A new group
    // value also needs a place in `Feature::allGroups()` and a case in `Feature::title()`, which
    // returns an empty title for a value it does not handle.
    Group group;
    // Searched together with the two texts below and the location words, so rewording one of them
    // changes which searches find the entry.
    const char* name;
    // One shortcut with one key per element, not a choice of several shortcuts. Keeping the keys
    // apart lets {"Ctrl", "+"} name the plus key without confusing it with a joining plus.
    // `Feature::matches` does not look at the caps: "ctrl+f" finds "find" because its `how` spells
    // out Ctrl+F, while "ctrl+o" does not find "drop", whose texts leave the key out.
    std::initializer_list<const char*> shortcut; // empty: no shortcut
    // May be empty, as for "originals-safe"; the Feature then has an empty list, so code that goes
    // by the first word must allow for there being none. The words are joined by spaces for
    // searching, so {"Sidebar", "Quality"} is found by "sidebar quality", and their order counts.
    std::initializer_list<const char*> at;
    // `Feature::releases` hands this on without the name, so the sentence has to make sense by
    // itself, not only as a line under its title.
    const char* summary;
    // Long texts are split over several literals, which the compiler joins with nothing between
    // them, so each piece but the last ends with a space; without it two words run together. Keys
    // named here are independent of `shortcut`: a new key for "undo" must be changed in its caps
    // and in the Ctrl+Z of its text. Counts repeat in the same way: "fourteen" presets stands in
    // the texts of both "presets" and "shortcuts".
    const char* how;
};

// Turns a text of the table into what the user reads. It has to decode UTF-8 because the texts
// hold curly quotes, arrows and signs such as ▸ and ⓘ: an opening curly quote is three bytes,
// which Latin-1 would turn into three wrong characters. The result owns its characters, so the
// finished list does not depend on the table once `catalogue` has returned.
QString text(const char* utf8, const QString& appName)
{
    // Fills in each occurrence, as some texts have more than one: the explanation of "open-with"
    // holds {app} twice. With the name "Abc", "{app} checks for updates" becomes "Abc checks for
    // updates". The match is exact, so {App} would reach the user as typed. Because the name is
    // filled in before the text is stored in a Feature, a search for the application's real name
    // finds these entries.
    return QString::fromUtf8(utf8).replace(QStringLiteral("{app}"), appName);
}

}

// Builds a fresh list on each call from its two arguments and the application's name; `all()`
// calls it once and keeps the result. The order of the table is kept, and it is the order in which
// `introduced` returns entries. `version` is stamped on each entry: with "2.1", `sinceVersions`
// gives the single text "2.1", and `isFirstRelease` then answers true whatever version it is asked
// about, because the list names fewer than two.
QList<Feature> Feature::catalogue(bool withUpdater, const QString& version)
{
    // Read once for the whole table, so one list cannot mix two names. A list already built keeps
    // the name it was built with.
    const QString app = AppIdentity::name();
    // The entries in their final order; a new feature in an existing group needs one more row and
    // no registration elsewhere. The named list keeps its array of rows alive until the function
    // ends, which the loop after it relies on, since it reads the rows by reference. A row without
    // a shortcut or a place still has to write {} there: the values go by position, and leaving
    // one out would shift the texts behind it into the wrong fields.
    const std::initializer_list<Row> rows{
        {"drop", Group::compressing, "Drag images in", {"Ctrl", "O"}, {"Main window"},
         "Drop files or a whole folder onto the window.",
         "Anything you drop is added, and a folder is walked for you, subfolders included, unless you turn that off "
         "in Settings. Originals are never modified, moved or deleted."},
        {"find", Group::seeing, "Find a picture by name", {"Ctrl", "F"}, {"Top of the window"},
         "Type in the search field at the top of the window to filter your pictures by name.",
         "The grid, the list and the filmstrip narrow as you type, by the name shown, so a renamed picture is found by "
         "its new name. The bar under the pictures says how many match. Ctrl+F goes to the field and Escape clears it. "
         "The funnel at the field's edge keeps only the pictures that need attention, were kept as they are, or were "
         "compressed, each with its count, together with what you typed."},
        {"drop-motion", Group::compressing, "Choose the drop animation", {}, {"Settings", "General"},
         "Pick what the window does while you hold pictures over it.",
         "Tiles: the grid your pictures will land in shows itself tile by tile. Breath: the window's edge glows blue "
         "and breathes until you let go. Fan: three small cards fan out from behind the words. Each choice plays its "
         "motion once when you pick it. Tiles is the default."},
        {"paste", Group::compressing, "Paste an image", {"Ctrl", "V"}, {"Main window"},
         "Paste image files you copied in your file manager to add them.",
         "Copy pictures in the file manager and press Ctrl+V in the window: they join the batch. An image copied from "
         "a web page is not taken yet; save it as a file first."},
        {"animations", Group::compressing, "Animations are never flattened", {}, {"Main window"},
         "An animated picture is passed through exactly as it arrived.",
         "Every output holds a single frame, so a file with several frames (an animated GIF, an animated WebP, an APNG "
         "or a multi-page scan) is kept exactly as it arrived, and its row says “Animated, kept as is”. The app counts "
         "the frames in the file rather than trusting its name. Asking for several outputs still gives the one file."},
        {"formats", Group::compressing, "Six formats out", {}, {"Sidebar", "Format"},
         "Save as JPEG, PNG, WebP, AVIF, HEIC or JPEG XL.",
         "Pick the output format in the sidebar. The format you ask for is always the format written, even for a file "
         "where it comes out bigger."},
        {"lossless-jxl", Group::compressing, "Repack a JPEG with no quality loss", {}, {"Sidebar", "Quality"},
         "Turn JPEGs into JPEG XL files about 19% smaller with the very same pixels.",
         "Choose JPEG XL and move the quality to the top, where the slider says Lossless: pictures that are already "
         "JPEGs are repacked instead of compressed again. The file is about 19% smaller, the pixels stay the same, "
         "and the original JPEG can be rebuilt exactly. This happens only while all metadata is kept, because the "
         "repacked file carries everything the original did, location included, and while nothing changes the pixels "
         "(no resize, crop, turn or watermark)."},
        {"target-size", Group::compressing, "Fit under a size", {}, {"Sidebar", "Quality"},
         "Say “under 2 MB” and the app finds the quality that fits.",
         "It compresses repeatedly, searching downward, and stops at the best quality that still fits your limit. If "
         "even the lowest quality misses, it tells you rather than pretending."},
        {"presets", Group::compressing, "Presets", {}, {"Sidebar", "Preset"},
         "Start from one of fourteen ready-made presets.",
         "A preset sets the format, quality, size and file names at once. Pick one from the preset menu in the "
         "sidebar, then change anything you like."},
        {"custom-presets", Group::compressing, "Save your own preset", {}, {"Sidebar", "Preset"},
         "Keep your current set-up under a name and use it again.",
         "A saved preset appears as a pill under the preset menu, at the top of that menu under Your presets, and in "
         "a watch folder's Compress with menu. Deleting one asks first and names the watch folders that use it. A "
         "saved preset is also a file: Export Preset in the File menu writes one, Import Preset opens one, and so does "
         "double-clicking the file. Whoever opens it gets the same settings."},
        {"compare", Group::seeing, "Before and after", {}, {"Any image"},
         "Drag a line across a picture to compare it with its result.",
         "A picture is measured a moment after you open it, so its sizes are ready for Compare. With Live Sizes When "
         "Opened (View menu) off, opening only shows it and Compare measures it. Before, After and Split keep the "
         "same spot and zoom, and after a crop the same region."},
        {"picture-menu", Group::seeing, "Right-click a picture", {}, {"Any image"},
         "Right-click a picture to give it its own format or quality, and more.",
         "Right-click a picture in the grid, a row in the list or a filmstrip thumbnail. Format and Quality give that "
         "picture its own setting, and Same as All returns it to the batch's. On a ticked picture, Save, Show in File "
         "Manager and Remove act on every ticked one and say how many. Rename in the list opens the name for typing. "
         "A failed picture offers Try Again first. History entries and watch folders have short menus of their own."},
        {"list-clicks", Group::seeing, "The list works like your file manager", {}, {"Main window"},
         "Click, Ctrl-click and Shift-click select rows as you would expect.",
         "A click selects that row alone, Ctrl-click adds or removes one, and Shift-click selects a run. Double-click "
         "a row or click its small picture to open it. With one row selected, Return opens its name for typing."},
        {"sort", Group::seeing, "Sort the pictures", {}, {"Main window", "View"},
         "Click a list heading to sort by name, size, saving or problems.",
         "Every heading that sorts has a faint arrow. A first click sorts (names A to Z, sizes and savings biggest "
         "first, problems first), a second reverses, and a third returns to the order added. The grid, the filmstrip "
         "and Next Image follow the same order, and View ▸ Sort By sorts too (Order Added returns to it). Rows stay "
         "put while pictures are compressing and sort when the batch finishes. The order is remembered."},
        {"filmstrip-picks", Group::seeing, "Pick in the filmstrip", {}, {"Any image"},
         "Tick pictures in the filmstrip without leaving the one you are looking at.",
         "Under an open picture, Ctrl-click ticks or unticks a thumbnail and Shift-click ticks a run. A small green "
         "tick marks the ticked ones while the blue ring stays on the picture in view. A plain click opens the "
         "picture."},
        {"quick-look", Group::seeing, "Quick Preview", {}, {"Main window"},
         "Press Space to look at the original files in a preview window.",
         "Space in the grid or the list opens {app}'s own preview window on the original files: the ticked pictures, "
         "or the one reached with the arrow keys. The arrow keys step through several, and Space again closes it. "
         "While a picture is open, Space zooms instead and File ▸ Quick Preview shows that picture. The preview shows "
         "the file you dropped; the compressed version is in the picture view."},
        {"picture-number", Group::seeing, "One picture, its own numbers", {}, {"Any image"},
         "An open picture shows its own sizes and saving in the corner.",
         "The corner readout of a picture you view, compare or crop starts with the tag ORIGINAL and the file's own "
         "format, read from its content rather than its name, with an arrow to the format it will be saved as; the "
         "tag greys once the picture is measured. Under the tags are the sizes before and after and the saving in a "
         "green tag. It updates when you let go of the Quality slider or the crop, the last numbers staying faded "
         "while the picture is measured again. A camera raw file shows its camera's format letters, such as CR3 or "
         "NEF."},
        {"sizes-in-grid", Group::seeing, "Sizes in the grid", {}, {"Menu bar", "View"},
         "See what the whole batch, or every picture, would save before you save.",
         "View ▸ Sizes in Grid has three choices. Off, how the app starts: the grid shows how many pictures there are "
         "and how big until they are compressed. Batch Total: the whole batch's before, after and saving where the "
         "grid's big number is. Every Tile: each picture's sizes and saving at the bottom left of its tile. Both "
         "measure every picture in the background without saving anything, and again when a setting changes. Live "
         "Sizes When Opened does the same for one opened picture."},
        {"overlay-eye", Group::seeing, "Clear the picture", {}, {"Main window"},
         "The eye under the pictures hides what is drawn over them.",
         "A first click hides the number in the corner, a second also hides the Original and Compressed labels and "
         "the tiles' percentages, and a third brings everything back."},
        {"zoom", Group::seeing, "Zoom in close", {"Ctrl", "+"}, {"Any image"},
         "Zoom into a picture to check the detail.",
         "Ctrl++ and Ctrl+- step in and out, Ctrl+Alt+0 goes to actual size, and Space toggles between fitting the "
         "screen and the last zoom. Scrolling moves the picture, and pinching or Ctrl with the scroll wheel zooms. "
         "The left and right arrow keys step through the batch like the two chevrons under the filmstrip."},
        // Tab reaches every control here whatever the desktop says, so there is no system setting
        // to point to: the entry lives in the window itself.
        {"keyboard-navigation", Group::seeing, "Works without a mouse", {}, {"Main window"},
         "Move, tick, open and preview your pictures from the keyboard.",
         "The arrow keys move from the picture you clicked last, in the grid and the list, ticking as they go with "
         "Shift. Return opens the current picture and Space shows it in Quick Preview. Tab always reaches every "
         "control, and a ring shows where it is."},
        {"text-size", Group::seeing, "Text size", {}, {"Settings", "General"},
         "Make the app's text up to twice as large.",
         "One control in Settings scales everything written in the app, up to 200%. The big savings number stays its "
         "size. It is already the largest thing on screen."},
        {"hover-labels", Group::seeing, "Tooltips", {}, {"Settings", "General"},
         "Rest the pointer on a control to see its name and shortcut.",
         "A small dark label names the control, with its keyboard shortcut beside the name when it has one. The label "
         "is the app's own and reads the same in light and dark. One switch turns the labels off."},
        {"crop", Group::seeing, "Crop", {}, {"Sidebar", "Size"},
         "Frame a picture, or fit it to an exact size.",
         "Click the crop button on an open picture, or pick a shape in the sidebar with a picture open. From the "
         "grid, a shape or preset changes every tile without leaving it, and a cropped tile shows a crop button that "
         "goes back in. Drag to move the picture under the frame and pinch to zoom. The crop bar switches between "
         "filling the frame and fitting the whole picture, re-centres, or resets. ← puts everything back and closes "
         "the crop, ✓ keeps it, and Escape leaves the picture. A ratio keeps its shape while you drag a corner. "
         "Custom starts at the picture's own size and its link decides the rest: linked, typing the width works out "
         "the height and a drag keeps the proportions; unlinked, any edge or corner can be dragged over a picture "
         "that stays put. A picture on Auto crops in its own shape. Each picture keeps its own framing, and "
         "reframing a saved picture makes it again, to be saved once more. The Crop menu moves the crop (Alt and an "
         "arrow), makes it tighter or looser (Ctrl+Alt++ and Ctrl+Alt+-) and turns it (Ctrl+Alt+[ and Ctrl+Alt+]); "
         "a run of presses is one undo step."},
        {"rotate-flip", Group::seeing, "Turn and flip", {}, {"Crop", "Toolbar"},
         "Turn a picture a quarter at a time, or mirror it.",
         "The crop bar turns the picture left or right a quarter at a time, and the flip button mirrors it across or "
         "top to bottom. It applies to that picture, not the batch, and is baked into the saved copy; the original "
         "file is never turned. Turning a picture already saved makes it again, to be saved once more."},
        {"straighten", Group::seeing, "Straighten", {}, {"Crop", "Toolbar", "Turn or flip"},
         "Level a tilted horizon, up to 45° either way.",
         "The turn panel's slider runs from −45° to 45°, or you can rotate the picture by dragging just outside a "
         "corner of the frame. The picture is turned and cut to the largest rectangle of its own shape that fits, so "
         "no corner is empty. Double-click the knob to return it to 0; with the knob reached by Tab, ← and → adjust "
         "it. This is the one operation that resamples every pixel, so a straightened picture is slightly softer."},
        {"undo", Group::seeing, "Undo", {"Ctrl", "Z"}, {"Top of the window", "Edit", "Undo"},
         "Take back changes to a picture's shape or size.",
         "The two U-turn arrows at the top of the window or Ctrl+Z take back the last change to a picture's shape or "
         "size: a turn or flip, a crop drag (the whole drag as one step), a shape, exact pixels, the long-edge limit "
         "(one step per drag), where crops start, Apply to all, the crop bar's fill or fit, centre and reset, or ← "
         "on the crop bar (one step for the whole crop). Removing a picture and Clear all are on the same stack. "
         "Ctrl+Shift+Z redoes. A short label over the picture names each step. Quality and format are not on it."},
        {"crop-overlay", Group::seeing, "Composition guides", {}, {"Crop", "Toolbar"},
         "Draw thirds, a grid or golden guides over the crop frame.",
         "Choose thirds, a 4×4 or 5×5 grid, the centre cross, corner diagonals, the golden triangle, the golden "
         "ratio, or nothing. The guide changes nothing in the saved file, and your choice is remembered."},
        {"crop-per-image", Group::seeing, "Apply to all", {}, {"Sidebar", "Size"},
         "Give every picture the same shape, or let each take its own.",
         "On, as it starts, the sidebar's shape is the whole batch's and the only place shapes are chosen. Off, each "
         "picture takes its own shape from the strip along the bottom of an open picture, and pictures you have not "
         "touched keep their own proportions. Turning it back on puts the sidebar's shape on every picture and keeps "
         "the framings already set."},
        {"own-settings", Group::compressing, "A picture's own settings", {}, {"Sidebar", "Settings for"},
         "Give one picture its own format, quality, size or watermark.",
         "This picture, at the top of the sidebar (where a picture with its own settings opens), makes Format, "
         "Quality or Effort, Size with its shape, and Watermark change that picture alone. A changed row shows a dot "
         "and the batch's value under it; Use batch resets that row and Use batch settings resets them all. The "
         "picture wears an Own label in the grid and the list. Presets and file names stay the batch's. While "
         "Several files each is on, a picture's own settings wait until it is off."},
        {"diagnosis", Group::seeing, "A mark on every file", {}, {"The file list"},
         "A circle before each name says whether anything is lost.",
         "Green: nothing lost. Amber: something will visibly change, like transparency turning white. Grey: left as "
         "it was. Red: it couldn't be opened. Click the circle to read why; a warning comes with a fix for the whole "
         "batch."},
        {"hdr", Group::goodToKnow, "Keeps the brightness of HDR photos", {}, {"The file list"},
         "The glow of an HDR photo is kept whenever possible.",
         "An HDR photo carries a second, small layer that tells a bright screen where to glow. It is kept whenever "
         "your choices allow; when they rule it out (PNG output, or a smaller size), the app says which choice loses "
         "it."},
        {"watermark", Group::files, "Watermark your deliveries", {}, {"Main window"},
         "Put a name, logo, proof pattern or QR code on every file of the batch.",
         "Set up a watermark… turns the window into the editor: the photo with the mark exactly as the file gets it, "
         "the filmstrip under it, and the panel with Name, Watermark type and Position. Text comes with ©, ® and ™ "
         "chips and the Add menu's photo facts (date, camera, lens, exposure, file name, place in the batch), greyed "
         "when the photo on the stage lacks them; any installed font, Auto, White or Dark ink, a soft shadow, and the "
         "same © written into the file's metadata. A picture mark keeps SVG and PDF crisp and PNG transparent, and "
         "Drop white background lifts a logo off its card. A QR code of a web address comes dark on a white plate, "
         "Square, Rounded or Dots, with initials in the middle and a label under it. Put the mark at any of nine "
         "anchors or drag it on the photo; give it a quarter turn, a size, fade and inset, or spread it Across the "
         "whole picture as Repeat, Lattice or Band. Done saves it under Your watermarks. The sidebar's popup picks "
         "the batch's mark and None switches it off; New watermark… and the Edit, Duplicate and Delete icons look "
         "after the rest. Grid tiles leave corner marks out but show marks spread Across."},
        {"pause", Group::automatic, "Pause everything automatic", {}, {"Tray icon"},
         "Stop every watch folder and the clipboard at once.",
         "Pause in the tray icon's panel (the Activity window, where your desktop has no tray) stops every watched "
         "folder and the clipboard together. It stays paused until you resume, across restarts, and the panel says "
         "so each time it opens."},
        {"outputs", Group::files, "Several outputs at once", {}, {"Sidebar", "Outputs"},
         "Deliver several versions of every picture in one pass.",
         "Add one output row per version you deliver, each with its own format, quality and size; they are all made "
         "in one pass. An unticked row is skipped for this job and keeps its set-up. The outputs go to one folder, "
         "told apart by their endings, or to a folder each under plain names."},
        {"update-preset", Group::compressing, "Update a preset you changed", {}, {"Sidebar", "Preset"},
         "Write your changes back into one of your presets.",
         "After any change the preset menu says Custom. When the preset you left was one of yours, an Update button "
         "beside its name writes the change back into it. The built-in presets cannot be changed."},
        {"save-location", Group::files, "It asks where once", {}, {"Save panel", "Settings ▸ Files & destination"},
         "Choose a folder on the first save, and later batches save with one press.",
         "The first save's panel offers to always save to the folder you choose. Left ticked, every later batch saves "
         "with a single press; unticked, the app keeps asking. You can change the folder in Settings ▸ Files & "
         "destination. Originals are never written over."},
        {"rename", Group::files, "Rename in bulk", {}, {"Main window"},
         "Add a suffix or a prefix, or find and replace, across the batch's names.",
         "A live example built from your real file names shows the result. There is no Apply: the bar itself is the "
         "edit. Renaming pictures already saved and saving again renames the saved files instead of writing second "
         "copies."},
        {"metadata", Group::files, "Choose what metadata stays", {}, {"Settings", "Compression"},
         "Keep the copyright and drop the location, or pick another of four choices.",
         "Four metadata choices apply per batch, such as keeping the copyright and dropping the location. AVIF files "
         "are written without metadata, and the app says so."},
        {"history", Group::files, "History", {"Ctrl", "Y"}, {"File menu"},
         "A running record of every save and how much it saved.",
         "Every save is listed with what it saved. A compression you only looked at and threw away is not recorded."},
        {"watch-folder", Group::automatic, "Watch a folder", {}, {"Settings", "Automatic"},
         "Pictures you put into a folder come out compressed on their own.",
         "Add a folder asks where it should live and makes a folder called Watch Folder there, with Watch and "
         "Compressed inside. Pictures you put into Watch come out in Compressed. Untick the box in the panel to use "
         "two folders you already have instead. Each folder has its own preset, yours included. It keeps working "
         "while {app} runs; after you close the window it goes on only where your desktop has a tray icon, which "
         "shows what it has done. A file still in hand when you quit is picked up at the next launch."},
        {"watch-screenshots", Group::automatic, "Watch my screenshots", {}, {"Settings", "Automatic"},
         "Compress every screenshot as you take it.",
         "One button opens a folder picker where your desktop saves screenshots. The result is an ordinary watch "
         "folder, so it works like one: while {app} runs, and after the window closes where there is a tray icon."},
        {"clipboard", Group::automatic, "Compress what you copy", {}, {"Settings", "Automatic"},
         "A screenshot or image you copy is quietly swapped for a smaller one.",
         "A screenshot or image copied anywhere is replaced on the clipboard by a smaller version; nothing is written "
         "to disk. Undo restores the original for as long as it is still what would be pasted. Copies under the set "
         "size, copied files and anything with transparency are left alone. On Wayland the desktop lets {app} read "
         "the clipboard only while its window is in front, so copies made elsewhere are compressed only in an X11 "
         "session."},
        {"finder-service", Group::automatic, "Right-click in the file manager", {}, {"File manager"},
         "Hand pictures to {app} from your file manager's right-click menu.",
         "Select images in the file manager, right-click and choose Compress with {app} where your file manager lists "
         "it: the pictures go straight into the batch, whether or not {app} is already running. To compress without "
         "opening the window at all, use it from the command line."},
        {"open-with", Group::automatic, "Open With", {}, {"File manager"},
         "Send pictures over from the file manager's Open With menu.",
         "Right click a picture in the file manager, choose Open With, and pick {app}. It works on a selection, and "
         "it works when the app is not running yet. The pictures are waiting in the batch when the window opens. "
         "{app} never makes itself the app that opens your photographs on a double click; it only joins the list."},
        {"shortcuts", Group::automatic, "Use it from the command line", {}, {"Command line"},
         "Compress files from a terminal or a script with tessary compress.",
         "tessary compress --preset web photo.jpg makes a smaller copy with one of the fourteen built-in presets, "
         "following every rule the app follows: the original is never changed and a taken name gets a number. "
         "--output-dir chooses where the copies go (the current folder otherwise), and tessary compress "
         "--list-presets names the presets. It needs no window and leaves your settings alone."},
        {"headroom", Group::automatic, "Check what each photo can take", {}, {"Settings", "Compression"},
         "After a batch, learn which photos could go lower or need more quality.",
         "After a batch finishes, each result is compared with its original, and the app tells you either that a "
         "photo softens and a higher quality is worth trying, or that it would look the same lower down and save "
         "more. It never changes anything itself. It is off until you switch it on, because the test takes a few "
         "seconds a photo."},
        {"no-network", Group::goodToKnow, "Your photos never leave your computer", {}, {"Top of the window"},
         "No account, no upload, no analytics.",
         "{app} reads only the pictures you give it (dropped, pasted, opened or put in a watch folder) and sends "
         "none of them anywhere. The lock at the top of the window is the reminder; click it to read the sentence."},
        {"originals-safe", Group::goodToKnow, "Originals are never touched", {}, {},
         "Compressed copies are new files, never written over your originals.",
         "The first save asks for a folder, with Always save here ticked. Saved into the originals' folder, the "
         "copies sit beside them, and only a copy that would take its original's own name goes into a Compressed "
         "folder there. A name that is taken gets a number added instead of being overwritten. Change any setting after saving and the picture is made again; Save writes the new "
         "version beside the earlier one."},
        {"crash-report", Group::goodToKnow, "Crash reports, only if you send them", {}, {},
         "After a crash, you decide whether the report is sent.",
         "After an unexpected quit, the next launch asks once whether to send the report. Send opens a message in "
         "your mail program with the report attached, so you see everything before it goes; without a mail program "
         "the report is shown in your file manager. Don’t Send deletes it. Nothing is ever sent on its own."},
        {"updates", Group::goodToKnow, "Updates", {}, {"Help menu"},
         "New versions arrive inside the app.",
         "{app} checks for updates and offers to install them. Turn it off in Settings, General. Check for Updates "
         "in the Help menu checks now."},
        {"slider-home", Group::goodToKnow, "Double-click a slider to send it home", {}, {"Everywhere"},
         "Double-click any slider to return it to its recommended value.",
         "Quality and the size limit go back to what the preset set or what the batch opened on, Straighten to "
         "level, and a watermark's Size, Fade, Inset, Angle and Spacing to where a new mark begins."},
        {"ask-any-control", Group::goodToKnow, "Ask any control what it does", {}, {"Everywhere"},
         "Rest the pointer on any control for a sentence on what it does.",
         "Every control answers with a sentence, each segment of the format and naming rows included. Where one "
         "sentence is not enough, a small ⓘ beside the label opens the full explanation, with a link straight into "
         "the part of the Guide that explains it."},
    };

    QList<Feature> list;
    // One pass in table order, giving one Feature for each row that is kept. Nothing is sorted or
    // grouped here: whoever shows headings picks the entries by `group`, and inside a group they
    // keep the order of their rows.
    for (const Row& row : rows) {
        // Latin-1 maps each byte to one character, which suits ids made of ASCII letters and
        // hyphens. The id is made first so that a row can be dropped before its texts are decoded.
        const QString id = QString::fromLatin1(row.id);
        // The one entry that depends on the build is dropped by its id; the other rows go into
        // both kinds of list. With `withUpdater` false the result is one entry shorter, and since
        // searches, releases and the entries of a version are all worked out from the list they
        // are given, they need no updater check of their own.
        if (id == QLatin1String("updates") && !withUpdater)
            continue;
        // Made anew for each row, so nothing carries over from the one before: `at` is appended to
        // below, and `shortcut` is set for some rows only.
        Feature feature;
        feature.id = id;
        feature.group = row.group;
        // The three texts take the same path, so {app} may stand in a name as well as in a summary
        // or an explanation. The location words allow it too; the id and the key caps do not.
        feature.name = text(row.name, app);
        feature.summary = text(row.summary, app);
        feature.how = text(row.how, app);
        // An empty list leaves `shortcut` without a value instead of holding an empty QStringList,
        // so asking the optional is enough to know whether there are caps to draw. The difference
        // also counts when entries are compared, because the defaulted `==` treats no value and an
        // empty list as unequal. "drop" gets the two caps "Ctrl" and "O"; "drop-motion" gets no
        // value.
        if (row.shortcut.size() > 0) {
            QStringList caps;
            // The caps keep the order in which the row writes them. They are decoded without
            // `text`, since a key's name does not depend on the application's name, and as UTF-8,
            // so a cap may also be a sign outside ASCII, such as an arrow.
            for (const char* cap : row.shortcut)
                caps << QString::fromUtf8(cap);
            feature.shortcut = caps;
        }
        // One element may hold a whole path: "save-location" has "Settings ▸ Files & destination"
        // as a single word, while "sort" gives "Main window" and "View" as two. With an empty list
        // the loop adds nothing, and `matches` then has only the name, the summary and the
        // explanation to search.
        for (const char* word : row.at)
            feature.at << text(word, app);
        // Comes from the argument and not from the row, so the entries of one list share it. It is
        // stored exactly as given, and the spelling matters: for entries stamped "2.1",
        // `introduced` finds them when asked for "2.1" but finds none for "2.1.0", although
        // `compareVersions` calls the two equal. Callers should therefore ask with the same text
        // that was passed in here.
        feature.since = version;
        list << feature;
    }
    return list;
}

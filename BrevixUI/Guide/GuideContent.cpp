/*
 * Turns literals into the two lists the guide is drawn from: sections of paragraph and bullet
 * blocks, and rows of key names with what they do. The small helpers convert the text and wrap it
 * in blocks, build and buildShortcuts assemble the lists, and sections and shortcuts each keep one
 * constant copy that they hand out by reference. GuidePlan::make reads both in order, so the order
 * written here is the order on the page. Style marks stay in the block texts until layout, where
 * parseInline interprets them; section titles and key names are drawn without that step.
 */
#include "BrevixUI/Guide/GuideContent.h"

#include "BrevixUI/ControlHelp/GuideSlug.h"

namespace Guide {

namespace {

// The literals hold characters outside ASCII, such as the arrows, the © and the minus sign in the
// zoom keys, so they have to be decoded as UTF-8. Read as Latin-1, the three bytes of "→" would
// come out as three separate characters. This relies on the compiler storing narrow literals in
// UTF-8.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Literals that follow each other without a comma are joined by the compiler before the call, so a
// paragraph spread over several source lines arrives as one string. The space at the end of a
// piece is what keeps the words at the join apart.
Block p(const char* text)
{
    return Block::paragraph(s(text));
}

// Each element becomes one bullet, in order. Only a comma separates elements: leave one out
// between two bullets and the compiler joins their literals into a single bullet without an error.
// An empty list would give a block with no texts, for which GuidePlan::make draws nothing but
// still adds the section spacing.
Block b(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << s(text);
    return Block::bullets(list);
}

// Each paragraph and each bullet is parsed for marks on its own, so bold and italic have to close
// in the text that opened them. In "**Fill** covers the box" the first pair of asterisks turns
// bold on and the second turns it off; drop the closing pair and parseInline returns the whole
// text unstyled, with its asterisks showing. There is no escape for an asterisk: each one counts
// as part of a mark.
QList<Section> build()
{
    // An entry is a title followed by its blocks, and paragraphs and bullet lists may alternate:
    // "Size and crop" has five blocks, starting and ending with a paragraph, while "Your files" is
    // a single bullet list. GuidePlan::make puts the dividers between neighbouring entries, so
    // moving an entry takes them along. Rewording a title can change its anchor, which is made
    // from the title; a link that still carries the old one then finds no section, and
    // GuidePage::sectionTop answers 0, the top of the page.
    return {
        {s("The number"),
         {p("The big percentage is how much smaller your pictures got. It counts only the files that came out "
            "smaller: when compressing would make a file bigger, the original is kept and the app tells you so.")}},
        {s("What the app tells you"),
         {p("Every file has a circle before its name. **Green**: nothing is lost. **Amber**: something will visibly "
            "change, such as transparency turning white. **Grey**: left as it was. **Red**: it could not be opened. "
            "Click the circle to read why. A warning comes with its fix, and the fix says how many files it applies "
            "to, because it changes the whole batch.")}},
        {s("Quality"),
         {p("75 is a good quality for the web. Below about 60 it starts to show on photographs; above 90 it mostly "
            "adds bytes. PNG ignores quality, because it is lossless."),
          p("**Fit under a size** takes a budget and searches downward for the quality that fits it. The quality "
            "setting stays the ceiling.")}},
        {s("A picture's own settings"),
         {p("Choose **This picture** at the top of the sidebar (a picture that already has settings of its own "
            "opens there) and Format, Quality (Effort for a PNG), Size with its shape, and Watermark apply to that "
            "picture alone. Stepping to the next picture stays on This picture."),
          p("A changed row shows a dot, with the batch's value under it. **Use batch** resets that row and **Use "
            "batch settings** resets them all. The grid and the list mark the picture *Own*, and under **All "
            "pictures** a line per group counts the pictures that differ."),
          p("Presets and file names belong to the batch. While **Several files each** is on, a picture's own "
            "settings are kept and wait.")}},
        {s("Size and crop"),
         {p("**Auto** keeps each picture's proportions and only caps the long edge. Any other shape (Square, 4:5, "
            "16:9) is a fixed box:"),
          b({"**Fill** covers the box and crops what overhangs, and you choose what survives.",
             "**Fit** keeps the whole picture, smaller than the box in one direction, neither cropped nor padded."}),
          p("In the crop view the frame stays put and the photograph moves."),
          b({"Drag the picture to move it and pinch to zoom; drag a corner to resize the frame.",
             "A ratio shape keeps itself. **Custom** starts at the picture's own size with a width–height link: "
             "linked, typing one fills the other and a drag keeps the proportions; unlinked, edges and corners "
             "reshape the frame over a still picture.",
             "A picture on Auto crops in its own shape.",
             "**←** at the toolbar's left undoes everything and closes; the green tick keeps. Esc acts as the tick, "
             "and a second Esc leaves the picture.",
             "The Crop menu moves the crop with Alt and an arrow, tightens and loosens it with Ctrl+Alt++ and "
             "Ctrl+Alt+−, and turns it with Ctrl+Alt+[ and Ctrl+Alt+]. A run of presses is one undo step.",
             "Tab reaches the straighten slider, which ← and → move."}),
          p("**Straighten** (the turn panel) tilts up to 45° either way, or drag just outside a corner of the frame. "
            "The picture is cut to the largest rectangle of its own shape that fits; every pixel is resampled, so "
            "the result is slightly softer. Double-click any slider's knob to send it home: straighten to 0, Quality "
            "and the size limit to the preset's value or the batch's opening value, a mark's Size, Fade and Inset "
            "to a new mark's values.")}},
        {s("Watermark"),
         {p("**Set up a watermark…** turns the window into the editor: the photo on the left with the mark drawn "
            "as the file will get it, the filmstrip under it, and the panel on the right (Name, then the kind and "
            "where it sits). **Done** saves the mark under *Your watermarks* and puts it on the batch. The "
            "sidebar's popup picks the batch's saved mark, **None** turns it off and **New watermark…** opens an "
            "empty one; the three icons under the popup edit, duplicate or delete. Size is a share of each picture. "
            "The grid's small tiles leave a corner mark out; a mark spread Across still shows."),
          p("There are nine anchors: press one, or drag the mark and it snaps to the nearest. The targets show "
            "while the pointer is over the photo. Inset is the distance from the edge as a share of the shorter "
            "side, and the two arrows on the Position header turn the mark a quarter at a time. **Across** spreads "
            "the mark for proofs as Repeat (staggered rows at an angle), Lattice (a dashed diagonal grid with the "
            "word along each line) or Band (one word across the middle); there Angle and Spacing replace Inset. A "
            "mark never comes out smaller than about 120 pixels."),
          p("A **QR code** is always dark on a white plate, without colour or shadow, with a thin outline. Its "
            "modules are Square, Rounded or Dots, with initials in the middle in any font and a label under it; the "
            "label's field stops taking letters once the label would not be legible at the output size. A code "
            "never goes Across."),
          p("The **typed line** takes the ©, ® and ™ chips and the Add menu's values for each photo (date taken, "
            "camera, lens, exposure, file name, place in the batch), filled in when the file is written. A photo "
            "without camera data stamps only the date, and the menu greys out what the photo on the stage lacks. "
            "**Write © into metadata** also writes the line into the Copyright field, after the metadata settings "
            "have been applied. Shadow is a soft lift under the mark."),
          p("A chosen **picture** is copied into the settings, so it travels with an exported preset. SVG and PDF "
            "stay vector, a PNG with transparency works, and pictures are never recoloured."),
          p("Colour starts on **Auto**, which picks white or dark for each photograph from the corner the mark sits "
            "in; choose White or Dark instead if you prefer."),
          p("The mark is drawn on the copy at its final size. The original is never touched.")}},
        {s("Choosing a format"),
         {p("The format pills say what each format is for."),
          b({"**JPEG** opens everywhere and is the default. It has no transparency and loses detail with every save.",
             "**PNG** is lossless, with transparency: right for logos, screenshots and flat artwork, wrong for "
             "photographs, where it is often several times the size of a JPEG.",
             "**WebP** is roughly a third smaller than JPEG and read by every current browser.",
             "**AVIF** is smaller again, slower to write, and written without metadata.",
             "**HEIC** suits a photo library on Apple devices.",
             "**JPEG XL** is the newest and smallest. It repacks an existing JPEG losslessly and reversibly, about a "
             "fifth smaller: best for archiving."})}},
        {s("JPEG colour detail"),
         {p("4:2:0 stores colour at half resolution: it saves bytes on photographs and smears screenshots, logos "
            "and small coloured text. **Auto** keeps 4:4:4 for flat artwork and uses 4:2:0 for photographs. You "
            "can choose a ratio in Settings ▸ Compression.")}},
        {s("PNG colours"),
         {p("When every colour of a picture fits a 256-colour palette, the PNG is rewritten as a palette PNG that "
            "is identical pixel for pixel, often 60 to 80 per cent smaller for a logo or an interface screenshot. A "
            "picture with more colours is left alone. The switch is in Settings ▸ Compression.")}},
        {s("Colour profile"),
         {p("Photos in Display P3 look washed out on the web unless they are converted. **Convert to sRGB** suits "
            "anything going online; keeping the embedded profile suits print and archive.")}},
        {s("Metadata"),
         {p("You choose what travels with the file."),
          b({"Copyright is kept by default.", "Location is dropped by default.",
             "Orientation is always baked into the pixels first."}),
          p("AVIF files are written without metadata; JPEG, PNG, HEIC, WebP and JPEG XL follow your choice.")}},
        {s("Names"),
         {p("By default the copy takes the original's name plus *-web*. A prefix, find and replace, or the "
            "unchanged name are the alternatives. The first save asks for a folder; saved into the originals' "
            "folder, the copies sit beside them, and only a copy that would take its original's own name goes "
            "into a *Compressed* folder there."),
          p("To rename a file, click its row and press Return, or choose Rename in its context menu.")}},
        {s("Several files from one picture"),
         {p("**Several files each** in the sidebar makes every picture you drop come out as all the output rows, "
            "in one pass."),
          p("Each row has its own format, quality and size. Clicking a row makes Format, Quality and Size edit that "
            "row; unticking a row skips it and keeps its setup and its ending."),
          p("The outputs land in one folder, told apart by each row's ending, or in a folder per row under plain "
            "names. The folders are named after the output, not the file type, so two JPEG outputs cannot "
            "overwrite each other. Renaming a picture keeps each output's ending after the new name."),
          p("The big number then counts files instead of showing a percentage, since a delivery set can outweigh "
            "its sources. Each file's saving stays in the list.")}},
        {s("Looking closely"),
         {p("Open a picture full screen and these keys set the magnification:"),
          b({"Ctrl++ and Ctrl+− step through the magnifications.",
             "Ctrl+Alt+0 goes to **Actual Pixels**, and Ctrl+0 back to the whole frame.",
             "Space or Z jumps between those two and remembers the place.",
             "← and → go to the previous and next picture, wrapping round."}),
          p("Actual Pixels is one file pixel on one screen pixel, unsmoothed; above it, pixels show as squares."),
          p("A click zooms in on the clicked spot and a second click zooms out; pinch zooms; scrolling or dragging "
            "pans. Before, After and Split keep the same spot and magnification, and Ctrl+→ keeps the place."),
          p("A picture is measured a moment after it opens, so its sizes are ready for Compare. With **Live Sizes "
            "When Opened** (View menu) off, Compare measures on demand. Nothing is saved until Save.")}},
        {s("Working on its own"),
         {p("Settings ▸ Automatic holds the work that runs unattended."),
          b({"A **watch folder** compresses anything dropped into it; a button sets one up on the screenshots folder.",
             "With **Compress images I copy** on, a copied image is replaced on the clipboard by a smaller one and "
             "nothing is written to disk. The tray panel (View ▸ Activity without a tray) offers Undo while the "
             "copy is still what would be pasted. Copies under the size limit, copied files, animations and "
             "transparent pictures that the chosen recipe could not keep transparent are left alone."})}},
        {s("Your files"),
         {b({"Originals are never modified, moved or deleted. Nothing is written until Save, and a taken name gets "
             "a number. Change a setting after saving and the picture is made again; Save writes the new version "
             "beside the earlier one.",
             "RAW files are developed with LibRaw, using the camera's own white balance, into 16-bit sRGB.",
             "16-bit pictures stay 16-bit as PNG, become 10-bit as HEIC and 8-bit in the other formats, and the "
             "file's circle says so.",
             "Photos never leave your computer: no account, no upload, no analytics. The app sees only the files "
             "you drop on it or pick in a panel."})}},
    };
}

// The rows are text for reading only: nothing in this table binds a key, so a shortcut changed in
// the menus has to be changed here too. The first string is drawn as it stands inside a cap, and a
// row that names two combinations, such as "Ctrl+1 Ctrl+2", puts both in one cap and pairs them in
// the description, "Grid / list". The second string goes through layoutParagraph, so it can wrap
// and may carry style marks. The widest key text can widen the key column for all rows.
QList<Shortcut> buildShortcuts()
{
    // The array behind an initializer_list lives as long as the variable it initialises, so it can
    // be walked below. "Ctrl+\\" is an escaped backslash and shows as one, and the zoom-out key is
    // written with the minus sign "−", not the keyboard hyphen, so a text search for the hyphen
    // will miss it.
    const std::initializer_list<std::pair<const char*, const char*>> rows = {
        {"Ctrl+O", "Open images"},
        {"Ctrl+V", "Paste an image file"},
        {"Ctrl+S", "Save all"},
        {"Ctrl+Shift+S", "Save selected"},
        {"Ctrl+R", "Show in File Manager"},
        {"Ctrl+Y", "History"},
        {"Ctrl+\\", "Before / after"},
        {"Ctrl++ Ctrl+−", "Zoom in / out"},
        {"Ctrl+Alt+0", "Actual pixels"},
        {"Ctrl+0", "Fit on screen"},
        {"Esc", "Back to the batch"},
        {"Ctrl+← Ctrl+→", "Previous / next image"},
        {"Ctrl+1 Ctrl+2", "Grid / list"},
        {"Ctrl+A", "Select all"},
        {"Ctrl+Shift+A", "Deselect"},
        {"Ctrl+Backspace", "Remove selected"},
        {"Ctrl+Shift+K", "Clear all"},
        {"Ctrl+Z", "Undo"},
        {"Ctrl+?", "This guide"},
    };
    QList<Shortcut> table;
    // The braces fill Shortcut in the order its fields are declared, keys before what. Both are
    // QStrings, so swapping them would still compile and would put the descriptions in the caps.
    for (const auto& [keys, what] : rows)
        table.append({s(keys), s(what)});
    return table;
}

}

// Worked out from the title at each call and not stored, so it cannot fall out of step with the
// title. Two sections whose titles give the same slug would share an anchor, and
// GuidePlan::sectionTop would find only the first. GuidePlan::make keeps the result beside the
// section's position, so a lookup by anchor computes no slugs.
QString Section::anchor() const
{
    return slug(title);
}

// A local static is built when the function is first called, which keeps this work out of program
// start and independent of the order in which static objects in other source files are set up. The
// returned reference stays good until static objects are destroyed at exit, so callers may hold it
// and need not copy the list.
const QList<Section>& sections()
{
    static const QList<Section> list = build();
    return list;
}

// Held apart from the sections, so that each list is built only when it is asked for. Keeping the
// table pays off because GuidePlan::make walks the rows twice in every layout, first to find the
// widest key cap and then to place the rows, and GuidePage lays out again when its width or the
// text scale changes.
const QList<Shortcut>& shortcuts()
{
    static const QList<Shortcut> table = buildShortcuts();
    return table;
}

}

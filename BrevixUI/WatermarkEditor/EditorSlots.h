// The pieces of the watermark editor that the shell places but does not draw itself: the stage,
// the Position group, and the text, font, colour, logo and QR parts of the side panel. Each is
// made here over the app model and reads and writes the edit in progress on its own; the shell
// only puts it in its place. Main thread.
#pragma once

class AppModel;
class QWidget;

namespace EditorSlots {

// Which font a font row picks: the mark's text font, or the QR code's initials font.
enum class FontTarget { text, initials };

// The picture with the mark drawn on it, filling the stage column above the strip. `interactive`
// is false in proof scenes: decoding and drawing then happen at once, on the spot.
QWidget* stage(AppModel& model, bool interactive, QWidget* parent);

// The Position group's content: the turn row, the placement grid with Across and its pattern, and
// the value rows under them.
QWidget* position(AppModel& model, QWidget* parent);

// The text section's entry: the field that shows metadata tokens as chips, with the chip row under it.
QWidget* textEntry(AppModel& model, QWidget* parent);

// A font row (family and face) for the mark's text or the QR code's initials.
QWidget* fontRow(AppModel& model, FontTarget target, QWidget* parent);

// The text section's colour row: "Colour", then Auto, White and Dark.
QWidget* colourRow(AppModel& model, QWidget* parent);

// The logo kind's section and the QR kind's section.
QWidget* imageSection(AppModel& model, QWidget* parent);
QWidget* qrSection(AppModel& model, QWidget* parent);

}

// A control whose focus ring depends on whether it (or one of its parts) has the keyboard
// repaints when that focus comes or goes.
#pragma once

class QWidget;

namespace FocusRepaint {

// `repainted` repaints whenever `watched` gains or loses focus; lives as long as `watched`.
void follow(QWidget* watched, QWidget* repainted);

}

// How the search field's buttons and the filter's rows reach assistive technology: a pressable
// button named by its accessible name and valued by its accessibleValue() (the filter chosen,
// a row's count). Main thread.
#pragma once

namespace ValuedButtonAccessible {

// Registers the interface for the field's buttons and the filter rows; later calls do nothing.
void install();

}

#pragma once
// App-model operations the shell needs that the model does not offer as one call yet.

class AppModel;

namespace ModelCalls {

// Leaves the before/after comparison: comparing off, the preview's zoom and segment reset.
void leaveCompare(AppModel& model);

}

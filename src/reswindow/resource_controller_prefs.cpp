// The resource window's per-resource preferences. Only what opening a window
// needs so far: the view keeps the default zoom it took at set-up.
#include "reswindow/resource_controller.h"

namespace reswindow {

void VResourceController::setupResource() {}

}  // namespace reswindow

// The display's view of the window's resource object.
#pragma once

#include <memory>

#include "reswindow/display_services.h"

namespace reswindow {

// Answers through `resource`, which must outlive the adapter.
std::unique_ptr<DisplayResource> MakeWindowResourceAdapter(::WindowResource& resource);

}  // namespace reswindow

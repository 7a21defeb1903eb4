// NavigationDisplay over the window's display object and
// NavigationResource over its resource object.
#pragma once

#include <memory>

#include "reswindow/navigation/navigation_seams.h"

class WindowResource;
class ResourceDisplay;

namespace reswindow {

// Each answers through its argument, which must outlive it.
std::unique_ptr<NavigationDisplay> MakeNavigationDisplay(ResourceDisplay& display);
std::unique_ptr<NavigationResource> MakeNavigationResource(::WindowResource& resource);

}  // namespace reswindow

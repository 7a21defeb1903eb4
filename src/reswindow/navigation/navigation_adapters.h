// NavigationDisplay over the window's display object and
// NavigationResource over its resource object.
#pragma once

#include <memory>

#include "reswindow/navigation/navigation_seams.h"

class CKardoResource;
class CKardoResourceDisplay;

namespace reswindow {

// Each answers through its argument, which must outlive it.
std::unique_ptr<NavigationDisplay> MakeNavigationDisplay(CKardoResourceDisplay& display);
std::unique_ptr<NavigationResource> MakeNavigationResource(::CKardoResource& resource);

}  // namespace reswindow

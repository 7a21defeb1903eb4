// The page-script classes of the catalogue and of its records: the names
// pages call them by. Values that are objects of the page bridge come from
// the registered bridge and are null until it makes them.
#pragma once

#include "platform/script_value.h"

namespace shell {

// "GetFirstResourceType" and the keys "ResourceID", "PathToFile",
// "PreferredTitle", "AbbreviatedResourceTitle", "ResourceVersion",
// "Available", "Locations".
const platform::ScriptClass& resourceScriptClass();
// "GetResourceTitle", "OpenResource", "IsBibleResource", the kind lists
// ("GetBibleResources" ...) and the property "Information".
const platform::ScriptClass& resourceManagerScriptClass();

}  // namespace shell

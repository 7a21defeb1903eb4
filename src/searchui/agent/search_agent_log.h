// The search agent's console lines and failed assertions. Console lines go
// to the log under "SearchAgent" whatever the level; an assertion logs its
// description with the method and ends the call as a script exception.
#pragma once

#include <string>

#include "core/script/script_arguments.h"

namespace searchui {

void ConsoleLine(const std::string& line);

[[noreturn]] void FailAssertion(const std::string& description, const char* method,
                                script::CheckSite where = script::CheckSite::current());

}  // namespace searchui

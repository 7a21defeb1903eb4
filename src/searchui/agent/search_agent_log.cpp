/*
 * Puts the agent's notices and failed checks in the log under one facility; a failure is logged
 * before it is thrown, so its line is there even when a caller catches the exception.
 */
#include "searchui/agent/search_agent_log.h"

#include "core/log/log.h"
#include "platform/script_value.h"

namespace searchui {

namespace {
constexpr char kFacility[] = "SearchAgent";
}

void ConsoleLine(const std::string& line) { VLogMessage(kLogNotice, kFacility, line); }

void FailAssertion(const std::string& description, const char* method, script::CheckSite where) {
  VLogMessage(kLogError, kFacility,
              std::string("*** Assertion failure in ") + method + ", " + where.file + ":" + std::to_string(where.line) +
                  (description.empty() ? std::string() : ": " + description));
  // An empty description leaves the exception naming the method instead.
  throw platform::ScriptException(description.empty() ? std::string("Internal inconsistency in ") + method
                                                      : description);
}

}  // namespace searchui

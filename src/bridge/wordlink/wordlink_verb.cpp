#include "bridge/wordlink/wordlink_verb.h"

#include "bridge/wordlink/wordlink_detail.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptProperty;
using platform::ScriptValue;
using wordlink_detail::OptionalText;

namespace {

const VWordLinkVerb& VerbOf(ScriptHostObject& self) { return static_cast<const VWordLinkVerb&>(self); }

const ScriptProperty kWordlinkVerbProperties[] = {
    {"Name", [](ScriptHostObject& self) { return ScriptValue::string(VerbOf(self).name()); }},
    {"ResourceID", [](ScriptHostObject& self) { return OptionalText(VerbOf(self).resourceID()); }},
    {"Enabled", [](ScriptHostObject& self) { return ScriptValue::boolean(VerbOf(self).enabled()); }},
};
const ScriptClass kWordlinkVerbClass{"VWordLinkVerb", {}, kWordlinkVerbProperties};

}  // namespace

VWordLinkVerb::VWordLinkVerb(Fields fields) : fields_(std::move(fields)), sortKey_(unicode::Utf16(fields_.sortTitle)) {}

std::shared_ptr<VWordLinkVerb> VWordLinkVerb::resourceVerb(const std::string& resourceID, std::string title,
                                                           std::string sortTitle, std::int32_t priority) {
  return std::make_shared<VWordLinkVerb>(
      Fields{resourceID, resourceID, std::move(title), std::move(sortTitle), priority, std::nullopt, 0});
}

std::shared_ptr<VWordLinkVerb> VWordLinkVerb::nonResourceVerb(std::string name, const std::string& title,
                                                              std::int32_t priority, std::int32_t score,
                                                              std::string command) {
  return std::make_shared<VWordLinkVerb>(
      Fields{std::move(name), std::nullopt, title, title, priority, std::move(command), score});
}

const ScriptClass& VWordLinkVerb::scriptClass() const { return kWordlinkVerbClass; }

bool WordLinkVerbGoesBefore(const VWordLinkVerb& left, const VWordLinkVerb& right) {
  if (left.priority() != right.priority()) return left.priority() > right.priority();
  return WideStrNCompareNoCase(left.sortKey().c_str(), right.sortKey().c_str(), 0xFFFFFFFFu) < 0;
}

}  // namespace bridge

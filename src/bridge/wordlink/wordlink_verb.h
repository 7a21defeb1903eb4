// `VWordLinkVerb`: one thing WordLink can do with a reference of a data type.
// A resource verb opens its resource at the reference (its name is the
// resource ID); a non-resource verb runs a fixed command string with a fixed
// WordLink score. Everything but `enabled` is fixed when the verb is made, so
// any thread may read a verb; `enabled` is one atomic flag that the main
// thread sets and WordLink runs read.
//
// Pages see Name, ResourceID (null for a non-resource verb) and Enabled.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/script_value.h"

namespace bridge {

class VWordLinkVerb final : public platform::ScriptHostObject {
 public:
  // What the archive keeps of a verb (`enabled` is not kept).
  struct Fields {
    std::string name;
    std::optional<std::string> resourceID;
    std::string title;
    std::string sortTitle;
    std::int32_t priority = 0;
    std::optional<std::string> command;
    std::int32_t score = 0;

    bool operator==(const Fields&) const = default;
  };

  // Enabled.
  explicit VWordLinkVerb(Fields fields);

  // name = resourceID; no command.
  static std::shared_ptr<VWordLinkVerb> resourceVerb(const std::string& resourceID, std::string title,
                                                     std::string sortTitle, std::int32_t priority);
  // sortTitle = title; no resource ID.
  static std::shared_ptr<VWordLinkVerb> nonResourceVerb(std::string name, const std::string& title,
                                                        std::int32_t priority, std::int32_t score, std::string command);

  const platform::ScriptClass& scriptClass() const override;

  const Fields& fields() const { return fields_; }
  const std::string& name() const { return fields_.name; }
  const std::optional<std::string>& resourceID() const { return fields_.resourceID; }
  bool isResourceVerb() const { return fields_.resourceID.has_value(); }
  const std::string& title() const { return fields_.title; }
  const std::string& sortTitle() const { return fields_.sortTitle; }
  std::int32_t priority() const { return fields_.priority; }
  const std::optional<std::string>& command() const { return fields_.command; }
  std::int32_t score() const { return fields_.score; }

  // The sort title in 16-bit units, for the case-blind order.
  const std::u16string& sortKey() const { return sortKey_; }

  bool enabled() const { return enabled_.load(std::memory_order_acquire); }
  void setEnabled(bool enabled) { enabled_.store(enabled, std::memory_order_release); }

 private:
  const Fields fields_;
  const std::u16string sortKey_;
  std::atomic<bool> enabled_{true};
};

using WordLinkVerbRef = std::shared_ptr<VWordLinkVerb>;

// The default order: higher priority first, then sort title without regard
// to case. True when `left` goes before `right`.
bool WordLinkVerbGoesBefore(const VWordLinkVerb& left, const VWordLinkVerb& right);

}  // namespace bridge

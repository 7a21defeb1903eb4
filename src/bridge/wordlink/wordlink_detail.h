// What the WordLink model's files share: the published snapshots, the log
// facility (lines are written only when the log level lets them through),
// attribute reading, and text or null for scripts.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/log/log.h"
#include "core/xml/xml_dom.h"
#include "platform/script_value.h"

namespace bridge::wordlink_detail {

// A snapshot that one thread replaces whole while others read it. A mutex
// guards the pointer and is held only to copy or swap it: GCC 12's
// std::atomic<std::shared_ptr> releases its readers' lock bit with relaxed
// order, which the thread sanitizer reports as a race.
template <class T>
class Snapshot {
 public:
  explicit Snapshot(std::shared_ptr<const T> value) : value_(std::move(value)) {}

  std::shared_ptr<const T> load() const {
    const std::lock_guard lock(mutex_);
    return value_;
  }
  // The old value is released outside the lock.
  void store(std::shared_ptr<const T> value) {
    {
      const std::lock_guard lock(mutex_);
      value_.swap(value);
    }
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const T> value_;
};

inline constexpr const char* kFacility = "WordLink";

template <class... Arguments>
void Log(int level, const char* format, Arguments... arguments) {
  if (LogLevelEnabled(level)) LogMessage(level, kFacility, format, arguments...);
}

// The attribute's text; a missing attribute is empty.
inline std::string AttributeText(const XmlDom::XmlElement& element, const char* name) {
  const XmlDom::XmlString value = element.GetAttribute(name);
  return value.IsNull() ? std::string() : std::string(value.chars());
}

inline platform::ScriptValue OptionalText(const std::optional<std::string>& text) {
  return text ? platform::ScriptValue::string(*text) : platform::ScriptValue::null();
}

}  // namespace bridge::wordlink_detail

// A command string and its parsed form (`VVestamarParameters`). Every action
// of the front end that can be named, stored or sent is a command string: a
// verb, then key=value pairs, all joined by "|":
//
//   jump|res=SAMPLE:KJV|ref=bible.43.3.16
//
// The verb is the value of the empty key and always comes first; the other
// keys keep the order in which they were first set, and a key set again keeps
// its place and takes the new value. Keys are compared exactly and never
// escaped. In values "%", "=" and "|" are written "%25", "%3D" and "%7C"
// (upper-case digits only; no other percent sequence is decoded, and "%25" is
// decoded last, so "%253D" reads as the text "%3D").
//
// A malformed component (no "=" after the first, two or more "=", empty after
// the first) is skipped with a warning under "CommandParameters"; the rest
// of the string still counts.
//
// The shell, the resource windows and the page bridge all build and read
// these sets, so the class lives here, below all of them. It is also the
// page-script object of the same name (Parse, Render, Value, SetValue,
// HasValue). Not thread-safe: one set belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/script_value.h"

namespace shell {

class VVestamarParameters final : public platform::ScriptHostObject {
 public:
  VVestamarParameters() = default;
  // Parses `command` (see parse).
  explicit VVestamarParameters(std::string_view command) { parse(command); }

  // Empties the set, then reads `command`.
  void parse(std::string_view command);
  // The command string: the escaped verb alone, then each key=escaped value.
  std::string render() const;
  // What log lines and scripts show: the rendered string.
  std::string description() const override { return render(); }

  // Nothing when the key is absent; the verb is the empty key.
  std::optional<std::string> getValue(std::string_view key) const;
  bool hasValue(std::string_view key) const { return find(key) != nullptr; }
  // The value, or an empty text when the key is absent (what scripts get).
  std::string getValueJS(std::string_view key) const;
  // Text unchanged; a number as its decimal text. A new key goes last, the
  // verb first; an existing key keeps its place.
  void setValue(std::string_view value, std::string_view key);
  void setValue(std::int64_t number, std::string_view key);
  // A value from a page script: text, or a number (a truth value reads 1 or
  // 0). Anything else is refused with an error line and changes nothing.
  void setValue(const platform::ScriptValue& value, std::string_view key);
  // Removes the key, its value and its place; an absent key changes nothing.
  void deleteValue(std::string_view key);

  // The keys in order, the verb (when there is one) first.
  std::vector<std::string> keys() const;
  bool empty() const { return entries_.empty(); }

  static std::string escapeRestrictedCharacters(std::string_view text);
  static std::string unescapeRestrictedCharacters(std::string_view text);

  const platform::ScriptClass& scriptClass() const override;

  friend bool operator==(const VVestamarParameters& a, const VVestamarParameters& b) {
    return a.entries_ == b.entries_;
  }

 private:
  const std::string* find(std::string_view key) const;
  void store(std::string key, std::string value);

  // Key and value, in key order; the verb, when present, at 0.
  std::vector<std::pair<std::string, std::string>> entries_;
  // Key → place in entries_, so that a long command string parses in time
  // proportional to its length.
  std::unordered_map<std::string, std::size_t> places_;
};

// "user|event=out|source=<window key>": what a window runs a moment after it
// stops being main, closing a tip its page or view may have opened. Built
// with setValue, so a key holding "|" or "=" stays one value.
std::string PointerLeftWindowCommand(const std::string& windowKey);

}  // namespace shell

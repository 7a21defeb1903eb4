// Typed values of the user defaults and their XML property-list form.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class PropertyValue;
using PropertyData = std::vector<std::uint8_t>;
using PropertyArray = std::vector<PropertyValue>;
using PropertyDictionary = std::map<std::string, PropertyValue>;
// A moment in whole seconds, written as ISO 8601 UTC ("2008-05-14T19:22:40Z").
struct PropertyDate {
  std::chrono::sys_seconds time{};
  bool operator==(const PropertyDate&) const = default;
};

class PropertyValue {
 public:
  using Storage = std::variant<bool, std::int64_t, double, std::string, PropertyData, PropertyArray,
                               PropertyDictionary, PropertyDate>;

  PropertyValue() : storage_(std::string()) {}
  PropertyValue(bool v) : storage_(v) {}
  PropertyValue(int v) : storage_(std::int64_t{v}) {}
  PropertyValue(std::int64_t v) : storage_(v) {}
  PropertyValue(double v) : storage_(v) {}
  PropertyValue(const char* v) : storage_(std::string(v)) {}
  PropertyValue(std::string v) : storage_(std::move(v)) {}
  PropertyValue(PropertyData v) : storage_(std::move(v)) {}
  PropertyValue(PropertyArray v) : storage_(std::move(v)) {}
  PropertyValue(PropertyDictionary v) : storage_(std::move(v)) {}
  PropertyValue(PropertyDate v) : storage_(v) {}

  template <typename T>
  bool is() const { return std::holds_alternative<T>(storage_); }
  template <typename T>
  const T* get() const { return std::get_if<T>(&storage_); }
  const Storage& storage() const { return storage_; }

  bool operator==(const PropertyValue&) const = default;

 private:
  Storage storage_;
};

// The document form: <plist version="1.0"> around one value.
std::string writePropertyList(const PropertyValue& root);
// Throws platform::Error with a readable reason when the text is not a
// property list. Parsing never touches the network or external entities.
PropertyValue readPropertyList(std::string_view xml);

// The <date> text of a moment, and back; the reading takes only the form
// written and throws platform::Error on any other.
std::string formatPropertyDate(PropertyDate date);
PropertyDate parsePropertyDate(std::string_view text);

std::string encodeBase64(const PropertyData& data);
// Skips white space; throws platform::Error on any other character outside the alphabet.
PropertyData decodeBase64(std::string_view text);

}  // namespace platform

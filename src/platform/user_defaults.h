// The application's user defaults: registered defaults held in memory, over
// which the values stored in one XML property list file take precedence.
// Once given a notification centre, a set, remove, load or registration that
// changes what a key answers posts kUserDefaultsDidChangeNotification there,
// on the caller's thread and after the change, so windows that read a default
// can follow it. Safe to use from several threads.
#pragma once

#include <filesystem>
#include <optional>
#include <shared_mutex>
#include <string>

#include "platform/property_list.h"

namespace platform {

class NotificationCenter;

inline constexpr const char* kUserDefaultsDidChangeNotification = "VUserDefaultsDidChangeNotification";

class UserDefaults {
 public:
  // The standard file: <preferences>/defaults.plist.
  static std::filesystem::path standardFile();
  // The process's shared instance over the standard file, loaded on first use.
  // A file that cannot be read is left untouched and the registered defaults
  // are served; standard().loadError() says why.
  static UserDefaults& standard();

  explicit UserDefaults(std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }

  // Where changes are posted; null (the start) posts nothing. Borrowed: the
  // centre outlives the posting, or is taken back with null first.
  void postChangesTo(NotificationCenter* center);

  // Adds to the registered defaults; later registrations of a key win.
  void registerDefaults(const PropertyDictionary& defaults);

  // Replaces the stored values with the file's. A missing file means no stored
  // values. On a corrupt file the stored values are kept, the error is
  // remembered and thrown as platform::Error; the file is not touched.
  void load();
  // The reason the last load failed, empty after a good load.
  std::string loadError() const;

  // Writes every stored value to the file atomically; creates the folder.
  void save() const;

  // The stored value, else the registered default.
  std::optional<PropertyValue> value(const std::string& key) const;
  bool boolValue(const std::string& key, bool fallback = false) const;
  std::int64_t integerValue(const std::string& key, std::int64_t fallback = 0) const;
  double realValue(const std::string& key, double fallback = 0.0) const;
  std::string textValue(const std::string& key, const std::string& fallback = {}) const;
  PropertyData dataValue(const std::string& key) const;
  PropertyArray arrayValue(const std::string& key) const;
  PropertyDictionary dictionaryValue(const std::string& key) const;

  void set(const std::string& key, PropertyValue value);
  // Removes the stored value; the registered default shows again.
  void remove(const std::string& key);

 private:
  // What the key answers, null for nothing; the lock is held.
  const PropertyValue* answerLocked(const std::string& key) const;
  static bool SameAnswer(const PropertyValue* a, const PropertyValue* b);
  // Posts the change, outside the lock.
  void postChange(NotificationCenter* center) const;

  std::filesystem::path file_;
  mutable std::shared_mutex mutex_;
  PropertyDictionary registered_;
  PropertyDictionary stored_;
  std::string loadError_;
  NotificationCenter* changes_ = nullptr;
};

}  // namespace platform

#include "platform/user_defaults.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/notification_center.h"

namespace fs = std::filesystem;

namespace platform {

fs::path UserDefaults::standardFile() { return Folders::preferences() / "defaults.plist"; }

UserDefaults& UserDefaults::standard() {
  static UserDefaults* instance = [] {
    auto* defaults = new UserDefaults(standardFile());
    try {
      defaults->load();
    } catch (const Error&) {
      // Kept in loadError(); the registered defaults still serve.
    }
    return defaults;
  }();
  return *instance;
}

UserDefaults::UserDefaults(fs::path file) : file_(std::move(file)) {}

void UserDefaults::postChangesTo(NotificationCenter* center) {
  std::unique_lock lock(mutex_);
  changes_ = center;
}

const PropertyValue* UserDefaults::answerLocked(const std::string& key) const {
  if (auto it = stored_.find(key); it != stored_.end()) return &it->second;
  if (auto it = registered_.find(key); it != registered_.end()) return &it->second;
  return nullptr;
}

bool UserDefaults::SameAnswer(const PropertyValue* a, const PropertyValue* b) {
  return a == nullptr || b == nullptr ? a == b : *a == *b;
}

void UserDefaults::postChange(NotificationCenter* center) const {
  if (center != nullptr) center->post({.name = kUserDefaultsDidChangeNotification});
}

void UserDefaults::registerDefaults(const PropertyDictionary& defaults) {
  NotificationCenter* center = nullptr;
  {
    std::unique_lock lock(mutex_);
    for (const auto& [key, value] : defaults) {
      if (!stored_.contains(key) && !SameAnswer(answerLocked(key), &value)) center = changes_;
      registered_.insert_or_assign(key, value);
    }
  }
  postChange(center);
}

void UserDefaults::load() {
  std::string text;
  {
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
      std::error_code ec;
      if (!fs::exists(file_, ec)) {
        NotificationCenter* center = nullptr;
        {
          std::unique_lock lock(mutex_);
          if (!stored_.empty()) center = changes_;
          stored_.clear();
          loadError_.clear();
        }
        postChange(center);
        return;
      }
      std::unique_lock lock(mutex_);
      loadError_ = "cannot read '" + file_.string() + "'";
      throw Error(loadError_);
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
  }
  try {
    PropertyValue root = readPropertyList(text);
    const auto* dict = root.get<PropertyDictionary>();
    if (!dict) throw Error("property list: the top value is not a dictionary");
    NotificationCenter* center = nullptr;
    {
      std::unique_lock lock(mutex_);
      if (stored_ != *dict) center = changes_;
      stored_ = *dict;
      loadError_.clear();
    }
    postChange(center);
  } catch (const Error& e) {
    std::unique_lock lock(mutex_);
    loadError_ = "user defaults '" + file_.string() + "': " + e.what();
    throw Error(loadError_);
  }
}

std::string UserDefaults::loadError() const {
  std::shared_lock lock(mutex_);
  return loadError_;
}

void UserDefaults::save() const {
  std::string text;
  {
    std::shared_lock lock(mutex_);
    text = writePropertyList(PropertyValue(stored_));
  }
  if (file_.has_parent_path()) Folders::ensure(file_.parent_path());
  saveFileAtomically(file_, text);
}

std::optional<PropertyValue> UserDefaults::value(const std::string& key) const {
  std::shared_lock lock(mutex_);
  const PropertyValue* answer = answerLocked(key);
  return answer != nullptr ? std::optional<PropertyValue>(*answer) : std::nullopt;
}

namespace {

template <typename T>
std::optional<T> parseNumber(const std::string& text) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end == text.data()) return std::nullopt;
  return v;
}

}  // namespace

bool UserDefaults::boolValue(const std::string& key, bool fallback) const {
  auto v = value(key);
  if (!v) return fallback;
  if (const bool* b = v->get<bool>()) return *b;
  if (const auto* i = v->get<std::int64_t>()) return *i != 0;
  if (const double* d = v->get<double>()) return *d != 0.0;
  if (const auto* s = v->get<std::string>()) {
    if (*s == "YES" || *s == "yes" || *s == "true" || *s == "TRUE") return true;
    if (auto n = parseNumber<std::int64_t>(*s)) return *n != 0;
    return false;
  }
  return fallback;
}

std::int64_t UserDefaults::integerValue(const std::string& key, std::int64_t fallback) const {
  auto v = value(key);
  if (!v) return fallback;
  if (const auto* i = v->get<std::int64_t>()) return *i;
  if (const bool* b = v->get<bool>()) return *b ? 1 : 0;
  if (const double* d = v->get<double>()) {
    if (*d >= -9.2e18 && *d <= 9.2e18) return static_cast<std::int64_t>(*d);
    return fallback;
  }
  if (const auto* s = v->get<std::string>()) return parseNumber<std::int64_t>(*s).value_or(fallback);
  return fallback;
}

double UserDefaults::realValue(const std::string& key, double fallback) const {
  auto v = value(key);
  if (!v) return fallback;
  if (const double* d = v->get<double>()) return *d;
  if (const auto* i = v->get<std::int64_t>()) return static_cast<double>(*i);
  if (const bool* b = v->get<bool>()) return *b ? 1.0 : 0.0;
  if (const auto* s = v->get<std::string>()) return parseNumber<double>(*s).value_or(fallback);
  return fallback;
}

std::string UserDefaults::textValue(const std::string& key, const std::string& fallback) const {
  auto v = value(key);
  if (!v) return fallback;
  if (const auto* s = v->get<std::string>()) return *s;
  if (const auto* i = v->get<std::int64_t>()) return std::to_string(*i);
  return fallback;
}

PropertyData UserDefaults::dataValue(const std::string& key) const {
  auto v = value(key);
  if (v) {
    if (const auto* d = v->get<PropertyData>()) return *d;
  }
  return {};
}

PropertyArray UserDefaults::arrayValue(const std::string& key) const {
  auto v = value(key);
  if (v) {
    if (const auto* a = v->get<PropertyArray>()) return *a;
  }
  return {};
}

PropertyDictionary UserDefaults::dictionaryValue(const std::string& key) const {
  auto v = value(key);
  if (v) {
    if (const auto* d = v->get<PropertyDictionary>()) return *d;
  }
  return {};
}

void UserDefaults::set(const std::string& key, PropertyValue value) {
  NotificationCenter* center = nullptr;
  {
    std::unique_lock lock(mutex_);
    if (!SameAnswer(answerLocked(key), &value)) center = changes_;
    stored_.insert_or_assign(key, std::move(value));
  }
  postChange(center);
}

void UserDefaults::remove(const std::string& key) {
  NotificationCenter* center = nullptr;
  {
    std::unique_lock lock(mutex_);
    const auto found = stored_.find(key);
    if (found == stored_.end()) return;
    const auto registered = registered_.find(key);
    if (registered == registered_.end() || !(registered->second == found->second)) center = changes_;
    stored_.erase(found);
  }
  postChange(center);
}

}  // namespace platform

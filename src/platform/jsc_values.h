// Small helpers over JavaScriptCore's GLib API for the web-process
// extension: an owning reference to an engine object, and a value's text as
// UTF-8.
#pragma once

#include <jsc/jsc.h>

#include <string>
#include <utility>

namespace platform::jsc {

// Owning reference to a GObject of the engine (a value, a context, a weak
// value).
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* object) : object_(object) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref& operator=(Ref&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() {
    if (object_) g_object_unref(object_);
  }
  T* get() const { return object_; }
  T* release() { return std::exchange(object_, nullptr); }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

using ValueRef = Ref<JSCValue>;

// The value as text, the bytes as the engine gives them.
inline std::string textOf(JSCValue* value) {
  GBytes* bytes = jsc_value_to_string_as_bytes(value);
  if (!bytes) return {};
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string text(data ? data : "", data ? size : 0);
  g_bytes_unref(bytes);
  return text;
}

}  // namespace platform::jsc

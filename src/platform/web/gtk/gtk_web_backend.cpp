#include "platform/web/gtk/gtk_web_backend.h"

#include <dlfcn.h>

#include <string>

#include "platform/engine_backends.h"
#include "platform/error.h"

namespace web {
namespace {

constexpr const char* kLibrary = "libvestamar_web_gtk.so";
constexpr const char* kEntry = "vestamar_web_gtk";

using Entry = const GtkWebBackend* (*)();

const GtkWebBackend*& loaded() {
  static const GtkWebBackend* table = nullptr;
  return table;
}

}  // namespace

const GtkWebBackend* LoadedWebBackend() {
  if (loaded() == nullptr) {
    // Linked into the program: already there, nothing to open.
    if (void* entry = dlsym(RTLD_DEFAULT, kEntry)) loaded() = reinterpret_cast<Entry>(entry)();
  }
  return loaded();
}

const GtkWebBackend& WebBackend() {
  if (const GtkWebBackend* table = LoadedWebBackend()) return *table;
  const std::string path = platform::BesideTheEngine(kLibrary);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    throw platform::Error("cannot load the web view library " + path + ": " +
                          (reason != nullptr ? reason : "unknown failure"));
  }
  void* entry = dlsym(handle, kEntry);
  if (entry == nullptr) throw platform::Error(path + " lacks its entry point " + kEntry);
  loaded() = reinterpret_cast<Entry>(entry)();
  return *loaded();
}

}  // namespace web

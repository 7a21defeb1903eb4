#include "platform/engine_backends.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <string>

#include "platform/error.h"

namespace platform {
namespace {

constexpr const char* kLibrary = "libvestamar_engine_backends.so";
constexpr const char* kEntry = "vestamar_engine_backends";

using Entry = const EngineBackends* (*)();

// The program's own map heads the loader's list of objects.
bool EngineInProgram() {
  Dl_info info{};
  void* map = nullptr;
  return dladdr1(reinterpret_cast<void*>(&BesideTheEngine), &info, &map, RTLD_DL_LINKMAP) != 0 && map != nullptr &&
         static_cast<const link_map*>(map)->l_prev == nullptr;
}

const EngineBackends* Load() {
  // Linked into the program: already loaded, nothing to open.
  void* entry = dlsym(RTLD_DEFAULT, kEntry);
  if (entry == nullptr) {
    // The library needs the shared engine, which a program holding the
    // engine itself would then carry twice.
    if (EngineInProgram()) throw Error(std::string("this program holds the engine and cannot load ") + kLibrary);
    const std::string path = BesideTheEngine(kLibrary);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr) {
      const char* reason = dlerror();
      throw Error("cannot load the engine's script and drawing library " + path + ": " +
                  (reason != nullptr ? reason : "unknown failure"));
    }
    entry = dlsym(handle, kEntry);
    if (entry == nullptr) throw Error(path + " lacks its entry point " + kEntry);
  }
  return reinterpret_cast<Entry>(entry)();
}

}  // namespace

std::string BesideTheEngine(const char* name) {
  // This function is in the engine library (or in the program that holds it).
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&BesideTheEngine), &info) != 0 && info.dli_fname != nullptr) {
    return (std::filesystem::path(info.dli_fname).parent_path() / name).string();
  }
  return name;
}

bool GlobalIsFunction(ScriptEngine& engine, const std::string& name) {
  const ScriptValue value = engine.global(name);
  return value.isObject() && value.asObject().kind() == ScriptObjectKind::Function;
}

const EngineBackends& Backends() {
  static const EngineBackends* const table = Load();
  return *table;
}

}  // namespace platform

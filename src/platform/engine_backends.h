// The engine's parts over JavaScriptCore, Cairo, Pango and libcurl
// (in-process script contexts, the image backend's devices and fonts, upright
// text pictures, downloads) are a library of their own,
// libvestamar_engine_backends.so, so that a program that never runs a script,
// draws nor downloads (the developer tools) loads none of those libraries at
// its start. Engine code reaches them only through this
// table. The program and the tests link the library; any other program loads
// it here on first use, from the engine library's own folder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http.h"
#include "platform/script_engine.h"
#include "platform/view/cairo/upright_text.h"

namespace platform {

struct EngineBackends {
  // A new in-process script context (ScriptContext).
  std::unique_ptr<ScriptEngine> (*makeScriptContext)() = nullptr;
  // See upright_text.h.
  std::optional<std::vector<std::uint8_t>> (*uprightTextPng)(std::string_view utf8,
                                                             const UprightTextStyle& style) = nullptr;
  // Downloads over libcurl (CurlHttp).
  std::unique_ptr<Http> (*makeHttp)() = nullptr;
};

// True when the global `name` of `engine` is a function: ScriptContext's
// hasFunction for code that holds a context only through the table.
bool GlobalIsFunction(ScriptEngine& engine, const std::string& name);

// The path of the library file `name` in the engine library's folder (the
// program's, when it holds the engine itself): where the engine's own
// libraries loaded on first use lie.
std::string BesideTheEngine(const char* name);

// The table, loading the library when no part of the program linked it.
// Throws platform::Error naming the library when it cannot be loaded; a
// later call tries again.
const EngineBackends& Backends();

}  // namespace platform

// The library's one entry point, looked up by name.
extern "C" const platform::EngineBackends* vestamar_engine_backends();

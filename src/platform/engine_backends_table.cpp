// The entry point of libvestamar_engine_backends.so (see engine_backends.h).
#include "platform/engine_backends.h"
#include "platform/script_context.h"

extern "C" __attribute__((visibility("default"))) const platform::EngineBackends* vestamar_engine_backends() {
  static const platform::EngineBackends table{
      [] { return std::unique_ptr<platform::ScriptEngine>(std::make_unique<platform::ScriptContext>()); },
      &platform::uprightTextPng,
      [] { return std::unique_ptr<platform::Http>(std::make_unique<platform::CurlHttp>()); },
  };
  return &table;
}

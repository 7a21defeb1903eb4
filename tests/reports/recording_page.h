// A report window whose page is a recording script, evaluated each time the
// window's script object is ready, so a test reads what the window asked of
// its page. The script is a named character array:
//
//   inline constexpr char kGuidePage[] = R"(var actions = []; ...)";
//   using RecordedGuide = RecordingPage<reports::VPassageGuideController, kGuidePage>;
#pragma once

#include "platform/script_engine.h"

namespace vestamar::test {

template <class Window, const char* Script>
class RecordingPage final : public Window {
 public:
  using Window::Window;

 protected:
  void windowScriptObjectAvailable(platform::ScriptEngine& engine) override {
    Window::windowScriptObjectAvailable(engine);
    engine.evaluate(Script, "page.js");
  }
};

}  // namespace vestamar::test

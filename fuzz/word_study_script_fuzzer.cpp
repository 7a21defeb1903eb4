// Drives the Bible word study window's script methods, its word box and Go
// with arbitrary arguments over the tests' fakes. The input is a run of
// calls, each a byte picking the call, a byte picking the argument's kind
// and, for text, a length byte and that many bytes:
//   call % 8: GetWordBoxControlText, SetWordBoxControlText,
//             SetWordBoxControlFocus, GetPropertiesDocument (then
//             getElementById with the argument), the user typing the text
//             and pressing Go, Return in the box, the sheet opening, the
//             sheet's OK or Cancel (by the text's length);
//   kind % 5: text, none (no argument), null, undefined, a number.
// After each call the box holds the last text set or typed, Go is enabled
// exactly while it holds text, and the sheet is open only after an opening
// that no OK or Cancel followed.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entry_points.h"
#include "fuzz_check.h"
#include "platform/script_value.h"
#include "reports/word_study/word_study_fixture.h"
#include "script_call_input.h"

namespace {

using platform::ScriptValue;
using Study = reports::VBibleWordStudyController;

using vestamar::fuzzing::Check;

const platform::ScriptMethod* Method(const platform::ScriptHostObject& object, const char* name) {
  for (const platform::ScriptMethod& method : object.scriptClass().methods)
    if (std::string(method.name) == name) return &method;
  return nullptr;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(word_study_script)(const std::uint8_t* data, std::size_t size) {
  static auto* world = new vestamar::test::WordStudyWorld();
  auto window = world->open();
  vestamar::fuzzing::ScriptCallInput input(data, size);
  constexpr const char* kMethods[] = {"GetWordBoxControlText", "SetWordBoxControlText", "SetWordBoxControlFocus",
                                      "GetPropertiesDocument"};
  std::string word;
  bool sheetOpen = false;
  for (int calls = 0; input.more() && calls < 64; ++calls) {
    const int call = input.next() % 8;
    const int kind = input.next() % 5;
    std::vector<ScriptValue> arguments = input.arguments(kind, 1);
    const bool isText = !arguments.empty() && arguments[0].isString();
    const std::string text = isText ? arguments[0].asString() : std::string();
    if (call < 4) {
      const platform::ScriptMethod* method = Method(*window, kMethods[call]);
      Check(method != nullptr);
      std::vector<ScriptValue> given = arguments;
      given.resize(method->arity);
      try {
        const ScriptValue answer = method->call(*window, given);
        if (call == 0) Check(answer.isString() && answer.asString() == word);
        if (call == 1) {
          Check(isText);
          word = text;
        }
        if (call == 3) {
          platform::ScriptHostObject* document = answer.asHostObject().get();
          Check(document != nullptr);
          const platform::ScriptMethod* find = Method(*document, "getElementById");
          Check(find != nullptr);
          std::vector<ScriptValue> id = arguments;
          id.resize(1);
          try {
            // The fake sheet page has no kit: no element is ever found.
            Check(find->call(*document, id).isNull());
          } catch (const platform::ScriptException&) {
            Check(!isText);
          }
        }
      } catch (const platform::ScriptException&) {
        // Only a missing text is refused.
        Check(call == 1 && !isText);
      }
    } else if (call == 4) {
      world->wordBox(*window).type(text);
      word = text;
      world->toolbar(*window).validateNow();
      world->toolbar(*window).press(Study::kGoItem);
    } else if (call == 5) {
      world->wordBox(*window).command("insertNewline");
    } else if (call == 6) {
      world->toolbar(*window).validateNow();
      world->toolbar(*window).press(Study::kPropertiesItem);
      sheetOpen = true;
    } else {
      world->sheetControl(*window, text.size() % 2 == 0 ? Study::kOKId : Study::kCancelId).click({1, 1});
      sheetOpen = false;
    }
    Check(window->getWordBoxControlText() == word);
    world->toolbar(*window).validateNow();
    Check(world->toolbar(*window).isItemEnabled(Study::kGoItem) == !word.empty());
    Check(window->isSheetOpen() == sheetOpen);
  }
  world->closeAll();
  window.reset();
  world->toolkit.loop().runFor(std::chrono::milliseconds(1));
  return 0;
}

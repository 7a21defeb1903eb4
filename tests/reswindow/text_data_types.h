// A data type bridge for the records of a selection: with `knowsText` it
// has a "text" data type, which reads any non-empty text as
// "<data type>.<text with blanks as _>" at score 100; without it a "text"
// parse answers as the bridge answers a data type it lacks, the input at
// score 0. Other data types go to `others` when set. Every text parse is
// recorded as "<data type>|<text>|<language>".
#pragma once

#include <string>
#include <vector>

#include "navigation_fixture.h"

namespace selection_testing {

class TextDataTypes final : public navigation_testing::FakeDataTypes {
 public:
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input,
                               const std::string& language) override {
    if (dataType.rfind("text", 0) != 0) {
      return others != nullptr ? others->parse(dataType, input, language) : bridge::ReferenceParse{input, 0};
    }
    textParses.push_back(dataType + "|" + input + "|" + language);
    if (!knowsText || input.empty()) return {input, 0};
    std::string reference = dataType + ".";
    for (const char c : input) reference += c == ' ' ? '_' : c;
    return {reference, 100};
  }

  bool knowsText = true;
  bridge::DataTypeManager* others = nullptr;
  std::vector<std::string> textParses;
};

}  // namespace selection_testing

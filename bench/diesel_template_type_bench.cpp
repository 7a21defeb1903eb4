// Parse of a data type made of templates with ten parse methods, over
// 100 000 inputs: mostly numbers that only the last method reads, so every
// method is tried, some ranges (an end attempt too) and some that an
// earlier method reads with certainty.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/com/wide_str.h"
#include "core/xml/xml_dom.h"
#include "datatypes/manager/qel_data_type.h"
#include "datatypes/stock/diesel_parse_render.h"
#include "support/diesel_template_types.h"

namespace {

constexpr int kInputs = 100'000;
constexpr int kMethods = 10;

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The first nine patterns each demand their own prefix, "p1 " to "p9 ", and the last takes bare
// digits. "p3 57" is therefore read by the third method, while "57" fails nine patterns first.
std::string Settings() {
  std::vector<std::pair<std::string, std::string>> methods;
  for (int i = 1; i < kMethods; ++i) {
    methods.emplace_back("^p" + std::to_string(i) + " ([0-9]+)$", "$(IfGroup,1,$(Group,1))");
  }
  methods.emplace_back("^([0-9]+)$", "$(IfGroup,1,$(Group,1))");
  return vestamar::test::DieselTemplateSettings(methods, "^$(Field,1)^");
}

// The fixed seed gives the same inputs in each run. About one in ten is a range, one in ten has a
// prefix and eight in ten are bare numbers.
std::vector<std::u16string> Inputs() {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> number(1, 9999);
  std::uniform_int_distribution<int> shape(0, 9);
  // Both bounds are inclusive, so the prefix runs from 1 to 9 and matches one of the nine prefixed
  // methods.
  std::uniform_int_distribution<int> method(1, kMethods - 1);
  std::vector<std::u16string> inputs;
  inputs.reserve(kInputs);
  for (int i = 0; i < kInputs; ++i) {
    const std::string value = std::to_string(number(random));
    switch (shape(random)) {
      case 0: inputs.push_back(Widen(value + "-" + std::to_string(number(random)))); break;
      case 1: inputs.push_back(Widen("p" + std::to_string(method(random)) + " " + value)); break;
      default: inputs.push_back(Widen(value));
    }
  }
  return inputs;
}

void BM_DieselTemplateParseTenMethods(benchmark::State& state) {
  std::string xml = "<parse-render-impl>" + Settings() + "</parse-render-impl>";
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  const XmlDom::XmlElement element = document.GetDocumentElement();
  // Declared before impl, as the document is, so both are still there when impl is destroyed.
  DataTypeManager::CQelDataType dataType;
  DataTypeStockImpl::CQelDataTypeStandardDieselParseRender impl;
  if (impl.Init(static_cast<IUnknown*>(&dataType), &element) != S_OK) {
    state.SkipWithError("Init failed");
    return;
  }
  const std::vector<std::u16string> inputs = Inputs();
  size_t i = 0;
  int64_t read = 0;
  for (auto _ : state) {
    WideStrArrayHolder reference;
    int32_t score = 0;
    impl.Parse(u"num", inputs[i % inputs.size()].c_str(), u"en", reference.receive(), &score);
    // Counts the inputs that came back with a reference; the counter reports this total, not a
    // rate.
    read += reference.get() != nullptr;
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["read"] = static_cast<double>(read);
}
// With iterations fixed at kInputs, each input is parsed exactly once, so the mix of shapes
// doesn't depend on how fast the run is.
BENCHMARK(BM_DieselTemplateParseTenMethods)->Iterations(kInputs)->Unit(benchmark::kMillisecond);

}  // namespace

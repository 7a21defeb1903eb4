// Drives the page a resource window shows in place of its text over the
// fake web view, with a resource's metadata and file path from the input and
// arbitrary texts as the page's arguments. The input: a length byte and that
// many bytes of file path, then the metadata up to the first NUL byte, then
// calls, each a byte picking the call and, for the two that take a text, a
// length byte and that many bytes:
//   call % 6: getLoadResource, getDisplayBibliographicInfo,
//             getDisplayCopyrightInfo, getDisplayAdvancedInfo,
//             getMoreInfo(text), getCompanyAction(text).
// Every command the page asks for is the one report it names, with the
// page's text as its one value: nothing the page or the library sends adds a
// parameter.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/html_sanitizer.h"
#include "entry_points.h"
#include "frontend/command_parameters.h"
#include "fuzz_check.h"
#include "platform/script_engine.h"
#include "platform/web/fake/fake_page_host.h"
#include "reports/substitute/resource_controller_swap.h"
#include "shell/fake_windows.h"

namespace {

using reports::VResourceControllerSwap;

using vestamar::fuzzing::Check;

// The page's functions, answering nothing.
constexpr const char* kQuietView =
    "var SubstituteView = {setTitle: function () {}, setHtml: function () {}, show: function () {},"
    " setCover: function () {}, setOwners: function () {}};";

class PageInput {
 public:
  PageInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  std::uint8_t next() { return more() ? data_[at_++] : 0; }
  std::string text(std::size_t length) {
    const std::size_t taken = std::min(length, size_ - at_);
    std::string read(reinterpret_cast<const char*>(data_ + at_), taken);
    at_ += taken;
    return read;
  }
  std::string untilNul() {
    std::string read;
    while (more()) {
      const char c = static_cast<char>(next());
      if (c == '\0') break;
      read += c;
    }
    return read;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(substitute_page)(const std::uint8_t* data, std::size_t size) {
  PageInput input(data, size);
  const std::string path = input.text(input.next());
  const std::string metadata = input.untilNul();

  vestamar::test::Trace trace;
  vestamar::test::FakeResourceController window(&trace);
  window.setResourceID("LLS:X");
  web::FakePageHost page([](const std::string&) {});
  std::vector<shell::VVestamarParameters> commands;
  reports::SwapServices services;
  services.resource = [&](const std::string&) -> std::optional<reports::SwapResource> {
    return reports::SwapResource{"Fuzzed", path, metadata};
  };
  services.bibliographicCitation = [&](const std::string&) -> std::optional<std::string> { return metadata; };
  services.companyWithName = [](const std::string& name) -> std::optional<bridge::CompanyTitles> {
    if (name.empty()) return std::nullopt;
    return bridge::CompanyTitles{name, {{"en", name}}};
  };
  services.sanitizeHtml = [](const std::string& html) { return bridge::SanitizeHtml(html); };
  services.executeCommand = [&](const shell::VVestamarParameters& command) { commands.push_back(command); };
  VResourceControllerSwap swap(window, &page, std::move(services));
  swap.setSwapType(VResourceControllerSwap::kUnknown);
  swap.update();
  Check(page.scriptEngine() != nullptr);
  Check(!page.scriptEngine()->evaluate(kQuietView, "view.js").failed());

  for (int calls = 0; input.more() && calls < 32; ++calls) {
    const int call = input.next() % 6;
    const std::size_t before = commands.size();
    std::string text;
    switch (call) {
      case 0:
        swap.getLoadResource();
        break;
      case 1:
        swap.getDisplayBibliographicInfo();
        break;
      case 2:
        swap.getDisplayCopyrightInfo();
        break;
      case 3:
        swap.getDisplayAdvancedInfo();
        break;
      case 4:
        text = input.text(input.next());
        swap.getMoreInfo(text);
        break;
      default:
        text = input.text(input.next());
        swap.getCompanyAction(text);
        break;
    }
    if (call < 4) {
      Check(commands.size() == before);
      continue;
    }
    // At most the one report asked for, with the text as its one value.
    Check(commands.size() <= before + 1);
    if (commands.size() == before) continue;
    const shell::VVestamarParameters& command = commands.back();
    const char* key = call == 4 ? "res" : "company";
    Check(command.getValue("name") == std::optional<std::string>(call == 4 ? "AboutResource" : "CompanyInfo"));
    Check(command.getValue(key) == std::optional<std::string>(text));
    Check(command.keys().size() == 3);
    // Read back from its text, it is the same command.
    shell::VVestamarParameters again;
    again.parse(command.render());
    Check(again.getValue("name") == command.getValue("name"));
    Check(again.getValue(key) == std::optional<std::string>(text));
  }
  return 0;
}

// Arbitrary bytes as a URL of each of the program's schemes, through the
// parser and the four handlers, over a small library written once into a
// private temporary folder. The first byte picks the form: qelres or qelfile
// with the library's folder before the rest (so inputs can name its files,
// and climb out of it), vtxtimg and vshell before the rest, or the rest as
// the whole URL. Every answer is bytes or an error code, and a file served
// is always one of the library's.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "entry_points.h"
#include "shell/urls/page_folders.h"
#include "shell/urls/url_forms.h"
#include "shell/urls/url_handlers.h"
#include "support/url_library_writer.h"

namespace {

namespace fs = std::filesystem;
namespace test = vestamar::test;

struct Library final : shell::urls::UrlSources {
  fs::path root;
  test::UrlLibrary files;
  std::vector<std::string> resources;

  Library() {
    std::string folder = (fs::temp_directory_path() / "vestamar-url-fuzz-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) __builtin_trap();
    root = fs::canonical(folder);
    files = test::writeUrlLibrary(root);
    resources.push_back(files.resource.string());
    for (test::BrokenBag kind : {test::BrokenBag::kCountPastChunk, test::BrokenBag::kCount65536,
                                 test::BrokenBag::kNameWithoutNul, test::BrokenBag::kShortHsg}) {
      const fs::path path = root / "Resources" / ("Broken" + std::to_string(static_cast<int>(kind)) + ".qelhvr");
      test::writeBagResource(path, test::brokenBag(kind));
      resources.push_back(path.string());
    }
  }
  ~Library() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  std::vector<std::string> resourceFilePaths() const override { return resources; }
  std::vector<fs::path> dataRoots() const override { return {files.dataRoot}; }
  fs::path systemData() const override { return files.systemData; }
};

bool insideLibrary(const Library& library, const fs::path& file) {
  std::error_code error;
  const fs::path canonical = fs::canonical(file, error);
  if (error) return false;
  const std::string text = canonical.string();
  return text.starts_with(library.root.string() + "/");
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(url_request)(const std::uint8_t* data, std::size_t size) {
  static Library library;
  if (size == 0 || size > 4096) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string uri;
  switch (data[0] % 5) {
    case 0: uri = "qelres://" + library.root.string() + std::string(rest); break;
    case 1: uri = "qelfile://" + library.root.string() + std::string(rest); break;
    case 2: uri = "vtxtimg://" + std::string(rest.substr(0, 200)); break;
    case 3: uri = "vshell:///" + std::string(rest); break;
    default: uri = std::string(rest); break;
  }
  const web::Response answer = shell::urls::serveUri(uri, library);
  if (!answer.ok()) {
    if (answer.errorCode != web::kFileDoesNotExist && answer.errorCode != web::kResourceUnavailable) __builtin_trap();
    if (!answer.bytes.empty()) __builtin_trap();
    return 0;
  }
  // A file served lies in the library.
  const std::optional<web::Url> url = web::parseUrl(uri);
  if (!url) __builtin_trap();
  if (url->scheme == "qelres" || url->scheme == "qelfile") {
    const auto form = shell::urls::parseFileEntryUrl(*url);
    if (!form || !insideLibrary(library, form->path)) __builtin_trap();
  } else if (url->scheme == "vshell") {
    const auto relative = shell::urls::parseShellUrl(*url);
    if (!relative) __builtin_trap();
    const auto file = shell::urls::pageFile(library.systemData(), *relative);
    if (!file || !insideLibrary(library, *file)) __builtin_trap();
  } else if (url->scheme != "vtxtimg") {
    __builtin_trap();
  }
  return 0;
}

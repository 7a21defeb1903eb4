// vshell: our own pages and page-kit files. "vshell:///Reports/X.html" is
// the system data's Shell/Reports/X.html; a path whose first step names one
// of the other page folders ("Home Page", "Substitute Resource Views",
// "BibleTools") is served from that folder of the system data instead.
#include <array>
#include <fstream>
#include <iterator>
#include <string_view>

#include "core/log/log.h"
#include "shell/urls/url_forms.h"
#include "shell/urls/url_handlers.h"
#include "shell/urls/page_folders.h"

namespace shell::urls {
namespace {

constexpr const char* kShellPagesFacility = "ShellURLProtocol";

// The shell's own tables lie in its folder but are no page files.
constexpr std::array<std::string_view, 2> kNotServed = {"StringTable.xml", "NamedFileTable.xml"};

struct TypeByExtension {
  std::string_view extension;
  std::string_view type;
};
// Each extension carries its dot, as path::extension() returns it. Keep the array size equal to
// the number of rows: a spare row would be blank and would match a file that has no extension.
constexpr std::array<TypeByExtension, 9> kTypes = {{
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".css", "text/css"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".xml", "application/xml"},
    {".xsl", "text/xsl"},
    {".json", "application/json"},
    {".htm", "text/html"},
}};

// The lookup compares exactly, letter case included; a name with no row, such as "notes.txt",
// becomes application/octet-stream.
std::string typeOf(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  for (const TypeByExtension& entry : kTypes)
    if (extension == entry.extension) return std::string(entry.type);
  return "application/octet-stream";
}

// The reason goes only to the log; the page gets the same kFileDoesNotExist whatever went wrong.
web::Response refuse(const std::string& path, const char* why) {
  if (LogLevelEnabled(kLogError))
    VLogMessage(kLogError, kShellPagesFacility, "No page file at " + loggable(path) + " (" + why + ")");
  return web::Response::error(web::kFileDoesNotExist);
}

}  // namespace

// "BibleTools/a/b.html" has the first step "BibleTools", so the root becomes that folder and the
// rest "a/b.html". "Reports/X.html" matches no other folder and keeps its full path under
// kShellFolder.
std::optional<std::filesystem::path> pageFile(const std::filesystem::path& systemData, const std::string& relative) {
  const std::size_t slash = relative.find('/');
  const std::string first = relative.substr(0, slash);
  std::filesystem::path root = systemData / kShellFolder;
  std::string rest = relative;
  for (const char* folder : kOtherPageFolders) {
    if (first == folder) {
      root = systemData / folder;
      // A bare folder name leaves an empty rest, which fileInsideRoot refuses.
      rest = slash == std::string::npos ? std::string() : relative.substr(slash + 1);
      break;
    }
  }
  if (root.filename() == kShellFolder)
    for (std::string_view table : kNotServed)
      if (rest == table) return std::nullopt;
  return fileInsideRoot(root, rest);
}

web::Response serveShellPage(const web::Url& url, const UrlSources& sources) {
  const std::optional<std::string> relative = parseShellUrl(url);
  if (!relative) return refuse(url.text, "not a page path");
  const std::optional<std::filesystem::path> file = pageFile(sources.systemData(), *relative);
  if (!file) return refuse(*relative, "outside the page folders, or no file");
  std::error_code error;
  // The size is checked before reading, so a file found larger than kMaxAnswerBytes is not read
  // into memory; one of exactly that size is still served.
  const auto size = std::filesystem::file_size(*file, error);
  if (error || size > kMaxAnswerBytes) return refuse(*relative, "unreadable");
  std::ifstream in(*file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A stream that failed to open has its fail bit set without the end bit and is refused here.
  if (!in.good() && !in.eof()) return refuse(*relative, "unreadable");
  return web::Response::content(std::move(bytes), typeOf(*file));
}

}  // namespace shell::urls

// qelres: an entry of a catalogued resource file, or, when the container has
// no such entry, a picture of the title's bag ("BAGS"), expanded. Names
// ending in "hsg" lose the first 12 bytes of the expanded picture.
#include <memory>
#include <optional>
#include <vector>

#include "core/log/log.h"
#include "files/efs/volume.h"
#include "files/expanded/bcomp_file.h"
#include "files/input/errors.h"
#include "files/input/mmap_file.h"
#include "files/input/read_values.h"
#include "files/resfile/resource_file.h"
#include "files/riff/errors.h"
#include "files/riff/title_bag.h"
#include "shell/urls/url_forms.h"
#include "shell/urls/url_handlers.h"

namespace shell::urls {
namespace {

constexpr const char* kQelresProtocolFacility = "QelresURLProtocol";
constexpr std::size_t kHsgHeaderBytes = 12;

// The failures of this protocol end here, so that a refusal is logged together with its error
// answer.
web::Response fail(int code, const std::string& text) {
  if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, kQelresProtocolFacility, "VQelresURLProtocol: " + text);
  return web::Response::error(code);
}

web::Response cannotLocate(const std::string& path) {
  return fail(web::kFileDoesNotExist, "Cannot locate resource: " + path);
}

// Unlike cannotLocate, this is for a file that was found but has nothing under the name; the page
// gets a different error code.
web::Response noEntry(const std::string& path, const std::string& entry) {
  return fail(web::kResourceUnavailable, "Resource at " + path + " does not have entry " + entry);
}

web::Response overrun(const std::string& path, const std::string& entry) {
  return fail(web::kResourceUnavailable,
              "Resource at " + path + " encountered overrun error when loading bagfile: " + entry);
}

web::Response expansionError(const std::string& path, const char* reader) {
  return fail(web::kResourceUnavailable,
              "Resource at " + path + " encountered ExpansionError using " + std::string(reader));
}

// Compares the last three letters without regard to case and asks for no dot, so "map.HSG" and
// "hsg" both match. The length test keeps size() - 3 from wrapping around on shorter names.
bool endsWithHsg(const std::string& name) {
  if (name.size() < 3) return false;
  const std::string_view end = std::string_view(name).substr(name.size() - 3);
  return (end[0] == 'h' || end[0] == 'H') && (end[1] == 's' || end[1] == 'S') && (end[2] == 'g' || end[2] == 'G');
}

// Goes back to the start first, because the length counts from there and not from the current
// position.
std::vector<std::uint8_t> readWhole(input::File& file) {
  file.seek(0);
  return input::ReadArray<std::uint8_t>(file, file.length());
}

// The picture of the title's bag; `path` and `entry` only for log lines.
web::Response bagPicture(qel::ResourceFile& resource, const std::string& path, const std::string& entry) {
  input::File* content = nullptr;
  try {
    content = resource.contentEntry();
  } catch (const io::Exception&) {
    // Passed on to serveQelres, which answers that the resource cannot be located; the handler
    // below would report a missing entry.
    throw;
  } catch (const util::RuntimeError&) {
    // No metadata or no manifest: no content, so no bag.
    return noEntry(path, entry);
  }
  if (content == nullptr) return noEntry(path, entry);

  try {
    const riff::TitleBag bag(*content);
    // An unknown name and an entry without a stored range both end as noEntry.
    const std::optional<std::size_t> index = bag.find(entry);
    if (!index) return noEntry(path, entry);
    std::optional<input::Range> stored = bag.entry(*index);
    if (!stored) return noEntry(path, entry);

    // Declared outside the try so that opening and reading can have handlers of their own; the log
    // line then names the step that failed.
    std::unique_ptr<input::BCompFile> expanded;
    try {
      expanded = std::make_unique<input::BCompFile>(*stored);
    } catch (const input::BagfileLoadingError&) {
      return fail(web::kResourceUnavailable,
                  "Resource at " + path + " encountered BagfileLoadingError using StCompFile");
    } catch (const io::ExpansionError&) {
      return expansionError(path, "StCompFile");
    }
    // Checked on the expanded length before any of it is read, so an oversized picture is not
    // built in memory. A picture of exactly kMaxAnswerBytes passes.
    if (expanded->length() > kMaxAnswerBytes) return overrun(path, entry);
    std::vector<std::uint8_t> bytes;
    try {
      bytes = readWhole(*expanded);
    } catch (const io::ExpansionError&) {
      return expansionError(path, "BCompFile");
    }
    if (endsWithHsg(entry)) {
      // A picture of 100 bytes is sent as 88 and one of exactly 12 as empty content; with 11 there
      // is no full header to remove, which counts as an overrun.
      if (bytes.size() < kHsgHeaderBytes) return overrun(path, entry);
      bytes.erase(bytes.begin(), bytes.begin() + kHsgHeaderBytes);
    }
    // Worked out after the header is gone, so the type is judged from the bytes that are sent, and
    // before they are moved away.
    std::string type = pictureType(bytes, entry);
    return web::Response::content(std::move(bytes), std::move(type));
  } catch (const io::OverrunError&) {
    // Caught ahead of io::Exception so that reading past the end is reported as an overrun with
    // this entry's name, not as a file that cannot be located.
    return overrun(path, entry);
  } catch (const io::Exception&) {
    throw;
  } catch (const util::RuntimeError&) {
    // A content entry that is no title chunk file has no bag.
    return noEntry(path, entry);
  }
}

}  // namespace

web::Response serveQelres(const web::Url& url, const UrlSources& sources) {
  const std::optional<FileEntryUrl> form = parseFileEntryUrl(url);
  // A URL that does not parse still needs a name for the log lines, so its raw authority and path
  // stand in.
  const std::string path = form ? form->path : url.authority + url.path;
  if (LogLevelEnabled(kLogInfo))
    VLogMessage(kLogInfo, kQelresProtocolFacility, "Opening resource for qelres URL protocol: " + path);
  if (!form) return cannotLocate(path);
  // The path in the URL is not opened directly; only a file that the catalogue lookup returns is.
  const std::optional<std::filesystem::path> file = cataloguedResourceFile(sources, form->path);
  if (!file) return cannotLocate(path);

  try {
    {
      // The container's own entries first; the mapping is let go before the
      // bag is looked at.
      input::MmapFile mapped(file->c_str());
      efs::Volume volume;
      volume.load(mapped);
      // An entry of the container wins over a picture of the same name in the bag and is sent
      // unchanged, even when its name ends in "hsg". The bytes are copied out before the volume
      // and the mapping end with this block.
      if (efs::Volume::Entry* entry = volume.find(form->entry)) {
        std::vector<std::uint8_t> bytes = readWhole(*entry);
        std::string type = pictureType(bytes, form->entry);
        return web::Response::content(std::move(bytes), std::move(type));
      }
    }
    qel::ResourceFile resource;
    resource.open(file->string());
    // The URL's path is passed on rather than the resolved file, so log lines show what the page
    // asked for.
    return bagPicture(resource, path, form->entry);
  } catch (const io::Exception&) {
    // Covers mapping the file, loading the volume and what bagPicture rethrows, so a file that was
    // found but cannot be read gets the same answer as a missing one.
    return cannotLocate(path);
  }
}

}  // namespace shell::urls

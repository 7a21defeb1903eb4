// A resource file opened for its text: the container and the title object
// over its content and index entries, owned together and shared by whoever
// reads them (the resource object of pages and its table of contents).
#pragma once

#include <memory>
#include <string>

class CTitle;
namespace qel {
class ResourceFile;
}

namespace bridge {

struct OpenedTitle {
  OpenedTitle();
  ~OpenedTitle();
  OpenedTitle(const OpenedTitle&) = delete;
  OpenedTitle& operator=(const OpenedTitle&) = delete;

  // Declared in this order so that the title goes before its file.
  std::unique_ptr<qel::ResourceFile> file;
  std::unique_ptr<CTitle> title;
};

// The title of the file at `path`, or null with the failure logged under
// "Resource": a missing entry, an unreadable file, or a title that does not
// open.
std::shared_ptr<OpenedTitle> OpenTitle(const std::string& path);

}  // namespace bridge

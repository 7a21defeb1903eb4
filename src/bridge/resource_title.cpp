/*
 * Opens a resource file and builds a title over its content and index entries, handing both back
 * as one shared object. Every failure, whether thrown or reported by a result, ends in the same
 * null after logging.
 */
#include "bridge/resource_title.h"

#include "core/log/log.h"
#include "files/efs/volume.h"
#include "files/io/exceptions.h"
#include "files/resfile/resource_file.h"
#include "layout/title/title.h"

namespace bridge {

// Defined here because the header only forward-declares the two owned types, and destroying their
// unique_ptrs needs the complete ones.
OpenedTitle::OpenedTitle() = default;
OpenedTitle::~OpenedTitle() = default;

std::shared_ptr<OpenedTitle> OpenTitle(const std::string& path) {
  const bool logging = LogLevelEnabled(kLogError);
  auto opened = std::make_shared<OpenedTitle>();
  bool open = false;
  try {
    opened->file = std::make_unique<qel::ResourceFile>();
    opened->file->open(path);
    input::File* content = opened->file->contentEntry();
    input::File* index = opened->file->indexEntry();
    // A null entry skips the title, so open stays false and the shared failure path below runs.
    if (content != nullptr && index != nullptr) {
      opened->title = std::make_unique<CTitle>(content, index);
      // A title whose open failed has no articles to show: no title.
      open = opened->title->Open();
    }
    if (!open && logging) LogMessage(kLogError, "Resource", "VResourceImpl cannot open resource file at %s", path.c_str());
  } catch (const efs::EntryNotFoundError&) {
    // This handler has to stay ahead of the std::exception one, which would otherwise take a
    // missing entry if that error derives from it.
    if (logging) LogMessage(kLogError, "Resource", "VResourceImpl could not find an efs entry in resource %s", path.c_str());
  } catch (const std::exception&) {
    // The container's and the title's errors alike: the file is unreadable.
    if (logging) LogMessage(kLogError, "Resource", "VResourceImpl cannot open resource file at %s", path.c_str());
  }
  if (open) return opened;
  if (logging) LogMessage(kLogError, "Resource", "Failed to open CTitle in VResourceImpl.");
  return nullptr;
}

}  // namespace bridge

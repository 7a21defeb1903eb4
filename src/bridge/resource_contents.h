// The table of contents of a resource for pages: `VResourceContents` (its
// RootEntry), `VResourceContentsEntries` (Count, Item) and
// `VResourceContentsEntry` (Label, Position, Children). Entries keep alive
// the title they read, so a contents object a page still holds after its
// resource object closed stays readable; a resource whose title did not open
// has a root entry without children.
//
// Labels and positions are fetched on the first read and kept; the same
// index of an entries object always gives the same entry object. Errors of
// the index file are logged and read as empty. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/script_value.h"

namespace bridge {

struct OpenedTitle;
class ContentsSource;

class VResourceContentsEntries;

class VResourceContentsEntry final : public platform::ScriptHostObject {
 public:
  VResourceContentsEntry(std::int32_t entry, std::shared_ptr<ContentsSource> contents);
  const platform::ScriptClass& scriptClass() const override;

  std::int32_t entry() const { return entry_; }
  const std::string& label();
  const std::string& position();
  const std::shared_ptr<VResourceContentsEntries>& children();

 private:
  std::int32_t entry_;
  std::shared_ptr<ContentsSource> contents_;
  std::optional<std::string> label_;
  std::optional<std::string> position_;
  std::shared_ptr<VResourceContentsEntries> children_;
};

class VResourceContentsEntries final : public platform::ScriptHostObject {
 public:
  VResourceContentsEntries(std::vector<std::int32_t> entries, std::shared_ptr<ContentsSource> contents);
  const platform::ScriptClass& scriptClass() const override;

  std::int32_t count() const { return static_cast<std::int32_t>(aEntries_.size()); }
  // Fails its parameter check outside [0, count).
  const std::shared_ptr<VResourceContentsEntry>& itemAtIndex(std::int32_t index);

 private:
  std::vector<std::int32_t> aEntries_;
  std::map<std::int32_t, std::shared_ptr<VResourceContentsEntry>> childEntries_;
  std::shared_ptr<ContentsSource> contents_;
};

class VResourceContents final : public platform::ScriptHostObject {
 public:
  // Over an opened title; null gives the contents of no entries.
  explicit VResourceContents(std::shared_ptr<OpenedTitle> title);
  ~VResourceContents() override;
  const platform::ScriptClass& scriptClass() const override;

  const std::shared_ptr<VResourceContentsEntry>& rootEntry();

 private:
  std::shared_ptr<ContentsSource> contents_;
  std::shared_ptr<VResourceContentsEntry> rootEntry_;
};

}  // namespace bridge

/*
 * Gives scripts a resource's table of contents as a tree of objects read on demand.
 * VResourceContents makes one ContentsSource over the opened title, and the entries and lists
 * below it share that source. An entry holds only a number until its label, position or children
 * are asked for; the answer is then read through the source and kept. The source catches whatever
 * the engine throws, logs it and gives an empty value, so a damaged index shows as missing
 * contents.
 */
#include "bridge/resource_contents.h"

#include <algorithm>
#include <exception>
#include <span>

#include "bridge/resource_title.h"
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/unicode/utf8.h"
#include "layout/title/title.h"
#include "resource/contents/window_contents.h"

namespace bridge {

using platform::ScriptHostObject;
using platform::ScriptValue;

// The display-side contents over one title, which it keeps open while any
// contents object uses it. Without a title every entry has no children,
// label or position.
class ContentsSource {
 public:
  // The title may be null; attach() is then skipped and the reading methods that test title_
  // return early.
  explicit ContentsSource(std::shared_ptr<OpenedTitle> title) : title_(std::move(title)) {
    if (title_) attach();
  }

  std::int32_t rootEntry() const {
    // Remains -1 if the engine throws before setting it. VResourceContents::rootEntry wraps the
    // number either way, so a script gets an entry object and not null.
    std::int32_t root = -1;
    try {
      contents_.GetRootEntry(root);
    } catch (...) {
      failed("root entry");
    }
    return root;
  }

  // The filled children of the entry; a listing that fills fewer places
  // than the count says is logged and cut to what it filled.
  std::vector<std::int32_t> children(std::int32_t entry) {
    if (!title_) return {};
    try {
      const std::int32_t count = contents_.GetChildCount(entry);
      // Also stops a negative count, which the cast to size_t below would turn into an enormous
      // allocation.
      if (count <= 0) return {};
      std::vector<std::int32_t> list(static_cast<std::size_t>(count), 0);
      std::size_t filled = 0;
      contents_.GetChildren(entry, std::span<std::int32_t>(list), filled);
      if (filled != list.size()) {
        if (LogLevelEnabled(kLogWarning)) {
          LogMessage(kLogWarning, "Resource", "VResourceContents size mismatch in getChildren: %d vs %d",
                     static_cast<int>(filled), count);
        }
        // With a count of 5 and 3 filled, the two unfilled zeros are cut off, as they would pass
        // for entry numbers. The min covers the opposite case: a reported 7 leaves the list at 5
        // and does not pad it.
        list.resize(std::min(filled, list.size()));
      }
      return list;
    } catch (...) {
      failed("children");
      return {};
    }
  }

  std::string label(std::int32_t entry) {
    ContentsEntryInfo info;
    // Only the label field is requested. The label goes through GetPlainLabel before its
    // conversion to UTF-8, while position() converts its text directly.
    if (!entryInfo(entry, kContentsInfoLabel, info)) return {};
    const unicode::ustring plain = WindowContents::GetPlainLabel(info.label.c_str());
    return UnicodeRangeToUTF8(plain.view());
  }

  std::string position(std::int32_t entry) {
    ContentsEntryInfo info;
    if (!entryInfo(entry, kContentsInfoPosition, info)) return {};
    return UnicodeRangeToUTF8(info.position.view());
  }

 private:
  void attach() {
    try {
      // Hands over a raw pointer, so title_ has to stay alive for as long as contents_ may use it.
      contents_.SetTitle(title_->title.get());
    } catch (...) {
      failed("contents");
      // With the title dropped, children(), label() and position() return at their first test, so
      // one failure here is not logged again at every read.
      title_.reset();
    }
  }

  bool entryInfo(std::int32_t entry, std::uint32_t field, ContentsEntryInfo& info) {
    if (!title_) return false;
    try {
      // The engine call takes arrays; the spans present the single entry and its result as arrays
      // of one.
      contents_.GetEntryInfo(std::span<const std::int32_t>(&entry, 1), field, std::span<ContentsEntryInfo>(&info, 1));
      return true;
    } catch (...) {
      failed("entry information");
      return false;
    }
  }

  // The index file's errors and the engine's result codes alike.
  static void failed(const char* what) {
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "Resource", "VResourceContents unable to read the %s", what);
  }

  // Declared before contents_ on purpose of order: members are destroyed in reverse, so contents_
  // goes first, while the title it points to still exists.
  std::shared_ptr<OpenedTitle> title_;
  WindowContents contents_;
};

namespace {

template <class T>
T& Self(ScriptHostObject& self) {
  // The cast is not checked at run time. It holds because scriptClass() ties a table to the class
  // its functions cast to, so a function must not be moved to the table of another class.
  return static_cast<T&>(self);
}

const platform::ScriptProperty kEntryProperties[] = {
    {"Label", [](ScriptHostObject& self) { return ScriptValue::string(Self<VResourceContentsEntry>(self).label()); }},
    {"Position",
     [](ScriptHostObject& self) { return ScriptValue::string(Self<VResourceContentsEntry>(self).position()); }},
    {"Children",
     [](ScriptHostObject& self) { return ScriptValue::hostObject(Self<VResourceContentsEntry>(self).children()); }},
};
const platform::ScriptClass kEntryClass{"VResourceContentsEntry", {}, kEntryProperties};

const platform::ScriptMethod kEntriesMethods[] = {
    {"Item", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       return ScriptValue::hostObject(
           Self<VResourceContentsEntries>(self).itemAtIndex(script::IntegerArgument(arguments[0])));
     }},
};
const platform::ScriptProperty kEntriesProperties[] = {
    {"Count", [](ScriptHostObject& self) { return ScriptValue::number(Self<VResourceContentsEntries>(self).count()); }},
};
const platform::ScriptClass kEntriesClass{"VResourceContentsEntries", kEntriesMethods, kEntriesProperties};

const platform::ScriptProperty kContentsProperties[] = {
    {"RootEntry", [](ScriptHostObject& self) { return ScriptValue::hostObject(Self<VResourceContents>(self).rootEntry()); }},
};
const platform::ScriptClass kContentsClass{"VResourceContents", {}, kContentsProperties};

}  // namespace

VResourceContentsEntry::VResourceContentsEntry(std::int32_t entry, std::shared_ptr<ContentsSource> contents)
    : entry_(entry), contents_(std::move(contents)) {}

const platform::ScriptClass& VResourceContentsEntry::scriptClass() const { return kEntryClass; }

const std::string& VResourceContentsEntry::label() {
  // An empty label counts as read too, so a failed read is neither repeated nor logged again for
  // this entry.
  if (!label_) label_ = contents_->label(entry_);
  return *label_;
}

const std::string& VResourceContentsEntry::position() {
  if (!position_) position_ = contents_->position(entry_);
  return *position_;
}

const std::shared_ptr<VResourceContentsEntries>& VResourceContentsEntry::children() {
  // Reads one level only; deeper levels wait until a script asks the child entries. The result is
  // never null, and an entry without children gives a list with a count of 0.
  if (!children_) children_ = std::make_shared<VResourceContentsEntries>(contents_->children(entry_), contents_);
  return children_;
}

VResourceContentsEntries::VResourceContentsEntries(std::vector<std::int32_t> entries,
                                                   std::shared_ptr<ContentsSource> contents)
    : aEntries_(std::move(entries)), contents_(std::move(contents)) {}

const platform::ScriptClass& VResourceContentsEntries::scriptClass() const { return kEntriesClass; }

const std::shared_ptr<VResourceContentsEntry>& VResourceContentsEntries::itemAtIndex(std::int32_t index) {
  script::CheckParameter(index >= 0, "index >= 0");
  // The index goes straight into aEntries_ below, so this check keeps it in range: with three
  // entries, 3 fails and 2 passes.
  script::CheckParameter(index < count(), "index < count");
  auto& entry = childEntries_[index];
  // Made at the first request and kept, so asking for the same index again gives the same object
  // together with what it has already read.
  if (!entry) entry = std::make_shared<VResourceContentsEntry>(aEntries_[static_cast<std::size_t>(index)], contents_);
  return entry;
}

VResourceContents::VResourceContents(std::shared_ptr<OpenedTitle> title)
    : contents_(std::make_shared<ContentsSource>(std::move(title))) {}

VResourceContents::~VResourceContents() = default;

const platform::ScriptClass& VResourceContents::scriptClass() const { return kContentsClass; }

const std::shared_ptr<VResourceContentsEntry>& VResourceContents::rootEntry() {
  // Kept after the first call, so the whole tree already read under the root is reused by later
  // calls.
  if (!rootEntry_) rootEntry_ = std::make_shared<VResourceContentsEntry>(contents_->rootEntry(), contents_);
  return rootEntry_;
}

}  // namespace bridge

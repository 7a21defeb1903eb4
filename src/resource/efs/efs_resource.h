// The resource container: a resource file of our own format (an EFS volume
// with "this.metadata.xml" and the entries its manifest names) opened by
// path, its metadata document read, and the metadata answers it gives.
#pragma once

#include <cstdint>
#include <utility>

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"
#include "files/resfile/resource_file.h"
#include "resource/stock/stock_resource.h"

namespace input {
class File;
}

namespace ResUtil {

class CEfsResource : public CStockResource {
 public:
  CEfsResource() = default;
  explicit CEfsResource(CStockDataTypes::ManagerSource managerSource) : CStockResource(std::move(managerSource)) {}
  ~CEfsResource() override;

  // Opens the container, reads its metadata and manifest. 0 on success, 1
  // when the path names no existing file or the metadata is not a document.
  // A null or empty path throws E_INVALIDARG; the container's errors
  // (MetadataParsingError, efs::EntryNotFoundError) pass to the caller. The
  // two further arguments are accepted and not used.
  int Open(const char16_t* path, const char16_t* location = nullptr, const char16_t* other = nullptr);
  // Closes the container; entries handed out before become unreadable.
  virtual void CloseResourceFile();
  // Adds the search index to the stock indexes and gives the stock data
  // types its navigation and topic indexes; with the first stock index the
  // resource prepares its stock data types. Nothing for a null entry; 0.
  int SetUpStockIndexes(input::File* searchIndex);
  // Runs when the resource has exactly one stock index.
  virtual void PrepareStockDataTypesOnce() { PrepareStockDataTypes(stockDataTypes()); }

  // Parses the metadata entry from its start; throws E_POINTER for null.
  bool ReadMetadata(input::File* metadata);
  // Keeps the root, its "metadata" element, the resource ID and the title;
  // false for a null document.
  bool ParseMetadataDocument(const XmlDom::XmlDocument& document);

  // A copy of the attribute's text, empty when it is missing; 1 when any
  // argument is null, else 0.
  static int GetAttributeText(const XmlDom::XmlElement* element, const char16_t* name, unicode::ustring* text);

  // Metadata answers: the title, the sort title (the title when there is
  // none), the resource ID and the root's "version", "name", "creator" and
  // "owner" (empty when missing).
  const unicode::ustring& GetTitleText() const { return title_; }
  unicode::ustring GetSortTitleText() const;
  const unicode::ustring& GetResourceIDText() const { return resourceId_; }
  unicode::ustring GetRootAttributeText(const char16_t* name) const;

  const XmlDom::XmlElement& rootElement() const { return root_; }
  const XmlDom::XmlElement& metadataElement() const { return metadata_; }
  const unicode::ustring& containerPath() const { return containerPath_; }

  std::int32_t searchIndexVersion() const { return searchIndexVersion_; }
  void setSearchIndexVersion(std::int32_t version) { searchIndexVersion_ = version; }

  input::File* contentEntry() const { return content_; }
  input::File* indexEntry() const { return index_; }
  input::File* searchIndexEntry() const { return searchIndex_; }
  input::File* metadataEntry() const { return metadataFile_; }

 private:
  qel::ResourceFile container_;
  unicode::ustring containerPath_;
  std::int32_t searchIndexVersion_ = 0;
  input::File* content_ = nullptr;
  input::File* index_ = nullptr;
  input::File* searchIndex_ = nullptr;
  input::File* metadataFile_ = nullptr;
};

// A search-index version as the manifest writes it: leading blanks, an
// optional sign and the leading digits; no digits read as 0.
std::int32_t ParseSearchIndexVersion(const char* text);

// Whether the path names a regular file or a device, tested on its UTF-8
// form so that paths beyond ASCII are found.
bool PathNamesExistingFile(const unicode::ustring& path);

}  // namespace ResUtil

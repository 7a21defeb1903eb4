// The KJV as a resource of our own format: the title of kjv_title.h (content
// and book index) and the search index of kjv_corpus.h in an EFS container
// with "this.metadata.xml", whose metadata makes "bible" the active data
// type and "verse" a navigation type. Two variants: legacy (no search-index
// version: the resource answers through the title's book index) and stock
// (search-index version 2: through the search index's "navindex").
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_text.h"
#include "kjvimport/kjv_title.h"

namespace vestamar::kjvimport {

enum class ResourceVariant { kLegacy, kStock };

// The resource ID and the entry names of the container.
inline constexpr const char* kKjvResourceId = "VM:KJV-STRONGS";
inline constexpr const char* kContentEntryName = "kjv.vsf";
inline constexpr const char* kIndexEntryName = "kjv.vix";
inline constexpr const char* kSearchIndexEntryName = "kjv.ix";
// The manifest's search-index version of the stock variant.
inline constexpr int kStockSearchIndexVersion = 2;

// What a Bible resource's variants share: the title, its book index and the
// search index, the whole of the work. Made once, they serve every variant.
struct BibleResourceParts {
  std::vector<std::uint8_t> title;
  std::vector<std::uint8_t> bookIndex;
  std::vector<std::uint8_t> searchIndex;
};

// The container's bytes, the same for the same text and options. Throws
// ImportError or ixbuild::BuildError.
std::vector<std::uint8_t> MakeKjvResource(const BibleText& text, ResourceVariant variant,
                                          const ixbuild::BuildOptions& build = {});
// The same bytes in two steps, for a caller that wants both variants.
BibleResourceParts MakeKjvResourceParts(const BibleText& text, const ixbuild::BuildOptions& build = {});
std::vector<std::uint8_t> MakeKjvResource(const BibleResourceParts& parts, ResourceVariant variant);

// A Bible of the KJV's shape (title, book index and search index as above)
// with a metadata document of the caller's: the stock variant when the
// document's manifest gives the search index a version, else the legacy one.
// `extraEntries` (name, bytes) go into the container beside the others: a
// cover picture the metadata names.
std::vector<std::uint8_t> MakeBibleResource(
    const BibleText& text, const KjvTitleOptions& title, const std::string& metadataXml,
    const ixbuild::BuildOptions& build = {},
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& extraEntries = {});

// Saves the bytes at `file` whole or not at all, its folder made when
// missing. Throws ImportError.
void SaveWhole(const std::filesystem::path& file, std::span<const std::byte> bytes);

// Mends the export's divine-name markers, reads it and saves the resource at
// `file` whole or not at all (its folder is made when missing). Throws
// ImportError or ixbuild::BuildError; nothing is then written.
void ImportKjvResource(std::string_view osis, const std::filesystem::path& file, ResourceVariant variant,
                       const ImportOptions& options = {});

}  // namespace vestamar::kjvimport

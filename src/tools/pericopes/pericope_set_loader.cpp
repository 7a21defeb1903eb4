/*
 * Opens a pericope set file and builds a record with its name, data type, reference index and
 * compiled texts. Loading ends in one of three ways: a complete set, no value for a set that is
 * excluded or has no compiled data, or an exception. The exclusion list is consulted before the
 * data type and the tables are touched. The index and the texts are read separately and only then
 * checked against each other, because queries use the index's numbers to fetch texts.
 */
#include "tools/pericopes/pericope_set_loader.h"

#include <fstream>
#include <stdexcept>
#include <string_view>

#include "core/com/check.h"
#include "core/interfaces/datatypes.h"
#include "core/log/loglib.h"
#include "core/unicode/utf8.h"
#include "core/util/runtime_error.h"
#include "diesel/xml/template_xml.h"
#include "files/dtp/pericope_file.h"
#include "files/input/read_values.h"
#include "files/xml/parse_xml_file.h"
#include "platform/folders.h"
#include "searchindex/index_file.h"

namespace LibraryTools {

namespace {

std::string Narrow(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size()); }

// A set without a data type name gets the compare of the data types object itself; a named one
// gets that type's own. The indexer borrows the result, so it must outlive the loaded set.
IQelDataTypeCompare& CompareFor(IUnknown& dataTypes, const unicode::ustring& name) {
  void* compare = nullptr;
  if (name.empty()) {
    ThrowIfFailed(dataTypes.QueryInterface(IID_IQelDataTypeCompare, &compare));
  } else {
    auto* implementations = InterfaceCast<IQelDataTypeImplementations>(&dataTypes);
    if (implementations == nullptr) ThrowResult(E_NOINTERFACE);
    ThrowIfFailed(implementations->GetCompareImpl(name.c_str(), IID_IQelDataTypeCompare, &compare));
  }
  if (compare == nullptr) throw std::runtime_error("no compare for the data type \"" + Narrow(name) + "\"");
  return *static_cast<IQelDataTypeCompare*>(compare);
}

std::vector<std::uint8_t> WholeEntry(input::File& entry) {
  // The entry may have been read before, so its position is set back to the start.
  entry.seek(0);
  return input::ReadArray<std::uint8_t>(entry, entry.length());
}

}  // namespace

std::filesystem::path ExcludedSetGuidsFile() {
  return platform::Folders::systemData() / "PericopeSets" / "excluded-set-guids.txt";
}

// A file that cannot be opened gives an empty list, so nothing is excluded. Spaces are not
// trimmed, and a "#" marks a comment only as the first character of a line.
std::vector<unicode::ustring> ReadExcludedSetGuids(const std::filesystem::path& file) {
  std::vector<unicode::ustring> guids;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the line feed; a carriage return left at the end would keep the guid
    // from matching.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    guids.push_back(UTF8ToUString(line.data(), line.size()));
  }
  return guids;
}

std::optional<LoadedPericopeSet> LoadPericopeSet(const std::string& path, IUnknown& dataTypes,
                                                 const std::vector<unicode::ustring>& excludedGuids) {
  PericopeFile file(path.c_str());
  const XmlDom::XmlDocument document = ParseWholeDataDocument(file.mainEntry());
  if (document.IsNull()) throw std::runtime_error("the document of " + path + " cannot be read");
  const XmlDom::XmlElement root = document.GetDocumentElement();

  LoadedPericopeSet loaded;
  loaded.name = XmlStringToText(root.GetAttribute("name"));
  const unicode::ustring guid = XmlStringToText(root.GetAttribute("guid"));
  for (const unicode::ustring& excluded : excludedGuids)
    if (guid == excluded) return std::nullopt;

  XmlDom::XmlElement dataType = root.SelectSingleNode("metadata[1]/data-type");
  if (!dataType.IsNull()) loaded.record.dataTypeName = XmlStringToText(dataType.GetAttribute("name"));
  // A missing type is logged but does not stop the load, as CompareFor accepts an empty name.
  if (loaded.record.dataTypeName.empty()) {
    ::loglib::Entry entry(::loglib::Logger::instance(), ::loglib::Entry::kEvent, __FILE__, __LINE__,
                          "PrepareCollection");
    entry.writeHeader("PericopeSets");
    if (entry.enabled())
      entry.stream() << "PericopeSets Pericope set" << Narrow(loaded.name) << "has no associated data-type!\n";
  }
  IQelDataTypeCompare& compare = CompareFor(dataTypes, loaded.record.dataTypeName);

  input::File* indexEntry = file.referenceIndexEntry();
  if (indexEntry == nullptr) throw PericopeSetFormatError(path + " names no reference index");
  const XmlDom::XmlElement compiled = root.SelectSingleNode("/qel-pericope-set/compiled-data");
  const std::string compiledName =
      compiled.IsNull() ? std::string() : Narrow(XmlStringToText(compiled.GetAttribute("path")));
  // Looked up outside the try block, so errors from this lookup are not reworded. A document
  // without the element leaves the data empty, which ends in no value below.
  input::File* compiledEntry = compiled.IsNull() ? nullptr : &file.findEntry(compiledName);
  try {
    loaded.record.index = std::make_unique<CQelPericopeSetIndexer>(compare);
    // Load takes the position it finds as the base of the tree's offsets, so the entry has to
    // stand at its start.
    indexEntry->seek(0);
    SearchUtil::CIndexFile index(*indexEntry);
    loaded.record.index->Load(index);
    if (compiledEntry != nullptr) loaded.record.data = PericopeCompiledData(WholeEntry(*compiledEntry));
  } catch (const util::RuntimeError& error) {
    // Reads past an entry's end and refused structures alike.
    throw PericopeSetFormatError(path + ": " + error.description());
  }
  // Also reached when the compiled entry exists but has no bytes. The index has been read by now,
  // so a broken index throws even for a set that would be ignored here.
  if (loaded.record.data.empty()) {
    LOGLIB_EVENT("PericopeSets", "PericopeSets: No compiled data found for " << Narrow(loaded.name)
                                                                               << " ignoring this pericope set.");
    return std::nullopt;
  }
  // The limit is one past the largest index. With 120 pericopes, a largest index of 119 gives 120
  // and passes, while 120 gives 121 and is refused. Since the limit is above the count there,
  // limit - 1 cannot wrap.
  const std::uint32_t limit = loaded.record.index->IndexLimit();
  if (limit > loaded.record.data.count())
    throw PericopeSetFormatError("the reference index of " + path + " names pericope " + std::to_string(limit - 1) +
                           " of " + std::to_string(loaded.record.data.count()));
  return loaded;
}

}  // namespace LibraryTools

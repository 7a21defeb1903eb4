/*
 * Reads a run that shows nothing itself but carries a reference or a text, and turns it into marks
 * when a copy passes over it. The constructor chooses the payload by the mark type and fills at
 * most one data member; types 7 and 4 are parsed as scripture text and kept as type 8. The getters
 * and Copy switch on that stored type, not on the one in the record. Copy builds its marks from
 * the getters, the stored reference or the sink's parser.
 */
#include "layout/runs/mark_run.h"

#include <cstdio>
#include <cstring>

#include "core/log/assertion.h"
#include "core/unicode/utf8.h"
#include "files/input/read_values.h"
#include "layout/base/copy_sink.h"
#include "layout/base/title_interface.h"
#include "layout/references/data_type_reference.h"
#include "refs/maps/ref_maps.h"
#include "refs/ref/ext_ref.h"
#include "refs/scr/ext_scr.h"
#include "refs/scr/scr.h"
#include "refs/system/bible_reference_data.h"

namespace {

// n bytes behind a 16-bit length, as a C string: a NUL inside ends it.
std::string ReadCountedText(input::File& file) {
  std::string text;
  input::ReadShortString(file, text);
  // The whole counted block is read before the cut, so a block of 6 bytes "ABC\0DE" yields "ABC".
  text.resize(std::strlen(text.c_str()));
  return text;
}

}  // namespace

// The flags are read here and not through ReadHeader, so a mark run takes no link from its record.
// An unknown type is kept in m_wType with no data member filled.
CMarkRun::CMarkRun(input::File& file, ITitle* title) {
  m_wFlags = input::ReadValue<std::uint16_t>(file);
  m_wType = input::ReadValue<std::uint16_t>(file);
  switch (m_wType) {
    case kText:
    case kText3:
      m_text = ReadCountedText(file);
      break;
    case kScriptureText:
      // Changes m_wType inside the switch on it, which is harmless because the switch value has
      // already been taken.
      readScriptureText(ReadCountedText(file));
      break;
    case kBibleReference:
    case kBibleReference6: {
      const std::string text = ReadCountedText(file);
      // An empty text leaves m_bibleReference null; GetReferenceText and Copy test for that.
      if (text.empty()) break;
      const refs::CRefMap* map = refs::TheRefMaps().FindMap(title != nullptr ? title->GetRefMapName() : "");
      m_bibleReference = std::make_unique<refs::CExtRef>();
      m_bibleReference->ParseDisplayText(text, map);
      break;
    }
    case kVerseNumbers: {
      // Three statements fix the order of the reads; as arguments of one call they could run in
      // any order.
      const auto v = input::ReadValue<std::int16_t>(file);
      const auto n = input::ReadValue<std::int16_t>(file);
      const auto p = input::ReadValue<std::int16_t>(file);
      // The longest result, "VNP.-32768.-32768.-32768", takes 24 characters and a NUL, so 32 bytes
      // hold any three values.
      char text[32];
      std::snprintf(text, sizeof text, "VNP.%d.%d.%d", v, n, p);
      readScriptureText(text);
      break;
    }
    case kScripture: {
      refs::CScr compact;
      compact.ReadFromFile(file, refs::CScr::kWithSchemeName);
      m_scripture = std::make_unique<refs::CExtScr>(compact);
      break;
    }
    case kTypedReference:
    case kTypedReference2: {
      const std::string text = ReadCountedText(file);
      m_typedReference = std::make_unique<CDataTypeReference>();
      // The object is stored before it is parsed, so a failed parse leaves a non-null pointer.
      // Copy therefore tests the text it yields as well.
      if (!m_typedReference->Parse(text.c_str(), m_wType == kTypedReference2 ? 1 : 0)) {
        AssertionInfo info("pdt->SetReference((const TCHAR *)strReference, (m_wType == 0x0020))", __FILE__, __LINE__);
        ReportAssertion(info);
      }
      break;
    }
    default:
      break;
  }
}

CMarkRun::~CMarkRun() = default;

void CMarkRun::readScriptureText(const std::string& text) {
  m_scripture = std::make_unique<refs::CExtScr>();
  m_scripture->Parse(text);
  m_wType = kScripture;
}

std::string CMarkRun::GetDataTypeName() const {
  switch (m_wType) {
    case kScripture: {
      // The lower-cased scheme text that starts the reference text.
      const std::string text = GetReferenceText();
      // "vnp.1.2.3" gives "vnp". Without a dot, find returns npos and the whole text is the name.
      return text.substr(0, text.find('.'));
    }
    case kBibleReference:
      return "BIBLE";
    case kTypedReference:
    case kTypedReference2: {
      const char* type = m_typedReference ? m_typedReference->GetType() : nullptr;
      // The null test matters: a std::string must not be built from a null pointer.
      return type != nullptr ? type : std::string();
    }
    default:
      return {};
  }
}

std::string CMarkRun::GetReferenceText() const {
  if (m_wType == kScripture && m_scripture) return m_scripture->ToString();
  if (m_wType == kBibleReference && m_bibleReference) {
    const refs::CRefMap* map = m_bibleReference->GetRefMap();
    const bool defaultMap = map == nullptr || map == refs::TheRefMaps().GetDefaultMap();
    std::string text;
    m_bibleReference->FormatDataTypeReference(text, defaultMap ? std::string() : map->GetName());
    return text;
  }
  return {};
}

void CMarkRun::Copy(ICopySink& sink, std::int32_t start, std::int32_t count) {
  // Forcing lets a mark with the kHidden flag through, while the skip option and the state bits
  // can still hold it back.
  if ((sink.GetFlags() & CD_REFS) == 0 || !IsCopied(sink, true)) return;
  // The base call tests again without force, so a mark hidden by kHidden writes its marks but no
  // line break.
  CRun::Copy(sink, start, count);
  switch (m_wType) {
    case kTypedReference: {
      std::string ref;
      if (m_typedReference) m_typedReference->GetFullText(ref);
      // A reference that could not be read names nothing.
      if (!ref.empty()) sink.WriteMark(GetDataTypeName().c_str(), ref.c_str());
      break;
    }
    case kBibleReference: {
      if (!m_bibleReference) break;
      // Done before the title's option is looked at: the reference becomes current even when no
      // marks are written here.
      sink.SetCurrentReference(*m_bibleReference);
      ITitle* title = sink.GetTitle();
      if (title == nullptr || (title->GetOptions() & ITitle::kNoImmediateReferenceMarks) == 0) sink.WriteBibleMarks();
      break;
    }
    case kScripture: {
      // Each reference the title's parser reads from the reference text.
      for (const HvrUtil::ParsedReference& reference : sink.ReadRunReferences(*this, RunReferenceKind::kMark)) {
        sink.WriteMark(UnicodeRangeToUTF8(reference.GetDataType().view()).c_str(),
                       UnicodeRangeToUTF8(reference.GetTypedReference().view()).c_str());
      }
      break;
    }
    default:
      break;
  }
}

// CCopyData: reference marks and notes.
#include <memory>
#include <string>
#include <string_view>

#include "core/datatypes/data_type_reference.h"
#include "layout/article/article.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/copy/copy_data.h"
#include "layout/format/format_list.h"
#include "layout/runs/char_run.h"
#include "layout/title/title.h"
#include "refs/maps/ref_map.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "text/langtable/language.h"
#include "text/richtext/escape_xml.h"

namespace {

// 8-bit texts from resource data, one unit per byte (Windows-1252 and
// ASCII alike keep their printable characters).
unicode::ustring Widened(const char* text) {
  unicode::ustring out;
  if (text == nullptr) return out;
  for (const char* c = text; *c != 0; ++c) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
  return out;
}

// A run of the note markers' text in the shared default format, with the
// fields of the note's marker so that a field filter keeps them together.
std::unique_ptr<CRun> MarkerTextRun(const char16_t* text, std::uint32_t fields) {
  const auto length = static_cast<int>(std::char_traits<char16_t>::length(text));
  return std::make_unique<CCharRun>(CLanguage::kDefaultId, text, length, &GetDefaultFormat(), 0, 0, fields);
}

// The run that ends a paragraph, when it has one.
bool EndsWithParagraphEnd(const CPara& para) {
  return !para.GetRuns().empty() && para.GetRuns().back()->GetObjectType() == MFCObjectType::EndOfParagraphRun;
}

// Sets the in-note state while a note body is written, and puts the state
// of the copy back afterwards however the writing ends.
class NoteBodyScope {
 public:
  NoteBodyScope(bool& inNote, ICopySink& sink)
      : inNote_(inNote), sink_(sink), wasInNote_(inNote), paraStarted_(sink.GetParaStarted()) {
    inNote_ = true;
    sink_.SetParaStarted(false);
  }
  NoteBodyScope(const NoteBodyScope&) = delete;
  NoteBodyScope& operator=(const NoteBodyScope&) = delete;
  ~NoteBodyScope() {
    inNote_ = wasInNote_;
    sink_.SetParaStarted(paraStarted_);
  }

 private:
  bool& inNote_;
  ICopySink& sink_;
  bool wasInNote_;
  bool paraStarted_;
};

}  // namespace

void CCopyData::WriteMark(const char* name, const char* ref) {
  const unicode::ustring wideName = Widened(name);
  const unicode::ustring wideRef = Widened(ref);
  WriteMark(wideName.c_str(), wideRef.c_str());
}

void CCopyData::WriteMark(const char16_t* name, const char16_t* ref) {
  // Names and references come from resource data: escaped like every
  // attribute, so that they cannot add markup.
  unicode::ustring element(u"<qelrt:mark name=\"");
  element.append(EscapeXmlAttribute(unicode::ustring(name)));
  element.append(u"\" ref=\"");
  element.append(EscapeXmlAttribute(unicode::ustring(ref)));
  element.append(u"\" />");
  WriteText(element.c_str(), static_cast<std::int32_t>(element.size()));
}

void CCopyData::WriteReferenceMark(const char* name, const char* mapName) {
  const std::string_view wanted = mapName != nullptr ? mapName : "";
  const refs::CRefMaps& maps = refs::TheRefMaps();
  const refs::CRefMap* map = maps.FindMap(wanted);
  if (map == nullptr) return;
  int book = 0, chapter = 0, verse = 0;
  if (map->GetBookChapterVerse(m_curRef.GetNumber(), book, chapter, verse) != 0) return;
  // The default map's texts carry no map name.
  const std::string_view named = map == maps.GetDefaultMap() ? std::string_view() : wanted;
  std::string text;
  if (!m_curRef.FormatDataTypeReference(text, named)) return;
  WriteMark(name, text.c_str());
}

void CCopyData::WriteBibleMarks() {
  if (m_pTitle != nullptr) {
    const std::string map(m_pTitle->GetRefMapName());
    if (!map.empty()) WriteReferenceMark(DataTypeReference::Named("bible", map).Name().c_str(), map.c_str());
  }
  WriteReferenceMark("bible", nullptr);
}

bool CCopyData::TakeNewReference() {
  const bool changed = m_curRef.GetNumber() != m_lastRef.GetNumber() || m_curRef.GetRefMap() != m_lastRef.GetRefMap();
  m_lastRef = m_curRef;
  return changed;
}

bool CCopyData::WriteNoteReference(const std::string& name) {
  if (m_bInNote || name.empty() || !IsRichInline()) return false;
  // Only later HTML notes (the citation) take their numbers from the count.
  if (m_notes.find(name) == m_notes.end()) ++m_pBuffer->m_nReferenceCount;
  unicode::ustring open(u"<qelrt:note name='");
  open.append(EscapeXmlAttribute(Widened(name.c_str())));
  open.append(u"'><qelrt:marker>");
  WriteText(open.c_str(), static_cast<std::int32_t>(open.size()));
  return true;
}

void CCopyData::EndNoteReference() {
  if (m_bInNote) return;
  if ((m_wNoteMode & kNotesInList) != 0 && IsHtmlForm()) {
    WriteAscii("</a>");
  } else if (IsRichInline()) {
    WriteAscii("</qelrt:marker>");
  }
}

void CCopyData::WriteNote(const CRun& marker, const std::string& name) {
  if (m_bInNote || name.empty()) return;
  if (m_pFieldFilter != nullptr) {
    // The marker's text is the current text.
    m_pFieldFilter->Push(marker.GetFields());
    const bool leftOut = m_pFieldFilter->LeavesOut();
    m_pFieldFilter->Pop();
    if (leftOut) return;
  }
  const bool inlineMode = (m_wNoteMode & kNotesInline) != 0;
  if (IsPlainForm() ? !inlineMode : !IsHtmlForm() && (m_dwFlags & CD_RTF) == 0) return;
  const bool richText = (m_dwFlags & CD_RICH_TEXT) != 0;
  if (m_notes.find(name) == m_notes.end()) {
    m_notes.emplace(name, ++m_pBuffer->m_nNoteCount);
  } else if (!richText) {
    // Once per copy.
    return;
  }

  CArticle article;
  CParaList* body = nullptr;
  if (m_pTitle != nullptr && m_pTitle->LoadArticleByContext(name.c_str(), &article, m_pWnd))
    body = article.GetBodyParaList();
  if (body != nullptr) {
    NoteBodyScope scope(m_bInNote, *this);
    if (inlineMode && !richText) {
      WriteNoteBody(*body, marker.GetFields());
    } else if (inlineMode) {
      WriteAscii("<qelrt:content>");
      body->CopyRange(0, body->m_nLength, *this);
      WriteAscii("</qelrt:content>");
    } else if (IsRtfForm() && (m_wNoteMode & kNotesInList) != 0) {
      WriteRtfNote(marker, *body);
    }
  }
  // Closes what WriteNoteReference opened, even for a note that is missing.
  if (inlineMode && richText) WriteAscii("</qelrt:note>");
}

void CCopyData::WriteNoteBody(CParaList& body, std::uint32_t fields) {
  if (body.GetCount() == 0) return;
  body.PrependRun(MarkerTextRun(m_markers.m_pPrefix, fields));
  // The suffix closes the note's text, before its last paragraph end, and
  // that end is not written: the note goes on in the line of its marker.
  CPara& last = *body.GetAt(body.GetCount() - 1);
  std::int32_t end = body.m_nLength - last.m_nLength;
  std::ptrdiff_t after = static_cast<std::ptrdiff_t>(last.GetRunCount()) - 1;
  if (EndsWithParagraphEnd(last)) --after;
  for (std::ptrdiff_t i = 0; i <= after; ++i) end += last.GetRuns()[static_cast<std::size_t>(i)]->GetPositionCount();
  std::unique_ptr<CRun> suffix = MarkerTextRun(m_markers.m_pSuffix, fields);
  const std::int32_t suffixLength = suffix->GetPositionCount();
  last.AddRun(after, std::move(suffix), true);
  body.m_nLength += suffixLength;
  body.CopyRange(0, end + suffixLength, *this);
}

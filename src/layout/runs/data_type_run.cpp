/*
 * Reads a data-type reference from its record and hands it to a copy sink as a mark. Read parses
 * the text into an owned reference, which Copy later writes by its type: a Bible type becomes the
 * sink's current reference, and other types go out as a name with their full text. Measuring and
 * drawing leave no trace.
 */
#include "layout/runs/data_type_run.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/datatypes/data_type_names.h"
#include "files/input/read_values.h"
#include "layout/base/copy_sink.h"
#include "layout/references/data_type_reference.h"
#include "layout/base/title_interface.h"
#include "refs/ref/ext_ref.h"

CDataTypeRun::CDataTypeRun() { Reset(); }

CDataTypeRun::~CDataTypeRun() = default;

void CDataTypeRun::Reset() {
  m_pReference.reset();
  m_wOptions = 0;
  m_wFlags = 0;
  m_wState = 0;
  m_dwFields = 0;
  m_nLayoutValue = 0;
  m_nWidth = 0;
  m_nHeight = 0;
}

bool CDataTypeRun::Read(input::File& file, ITitle*) {
  // Clears an earlier record first, so a read that fails partway leaves no old reference behind.
  Reset();
  m_wFlags = input::ReadValue<std::uint16_t>(file);
  m_wOptions = input::ReadValue<std::uint16_t>(file);
  const auto length = input::ReadValue<std::uint32_t>(file);
  // The stored zero byte is read with the text; a length the record cannot
  // hold fails here, before anything is sized by it.
  const std::uint64_t stored = std::uint64_t{length} + 1;
  input::CheckItemCount(file, stored, 1);
  std::vector<char> text(static_cast<std::size_t>(stored));
  file.readBytes(text.data(), text.size());
  // Ends the text whatever the last stored byte was, since Parse gets no length.
  text.back() = '\0';
  m_pReference = std::make_unique<CDataTypeReference>();
  // The reference stays set even when Parse refuses the text, so a non-null pointer does not prove
  // a good read.
  return m_pReference->Parse(text.data(), (m_wOptions & kSecondKind) != 0 ? 1 : 0);
}

void CDataTypeRun::Measure(CDC*) {
  m_nWidth = 0;
  m_nHeight = 0;
}

bool CDataTypeRun::Draw(CDC*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return true; }

void CDataTypeRun::Copy(ICopySink& sink, std::int32_t, std::int32_t) {
  // A hidden data-type run still carries its reference into copied text.
  if (!IsCopied(sink, true)) return;
  CRun::Copy(sink, 0, -1);
  if ((sink.GetFlags() & CD_REFS) == 0 || m_pReference == nullptr || m_pReference->GetFlag() != 0) return;
  const char* name = m_pReference->GetType();
  if (name == nullptr) return;
  std::string text;
  m_pReference->GetFullText(text);
  if (!IsBibleDataType(std::string_view(name))) {
    sink.WriteMark(name, text.c_str());
    return;
  }
  refs::CExtRef reference;
  reference.SetFromText(text);
  std::string map = m_pReference->GetSubtype() != nullptr ? m_pReference->GetSubtype() : "";
  // Data-type texts write a space of a map name as "-".
  std::replace(map.begin(), map.end(), '-', ' ');
  reference.SetRefMap(map);
  if (!reference.IsValid()) return;
  // Must come before WriteBibleMarks, which takes no reference of its own.
  sink.SetCurrentReference(reference);
  ITitle* title = sink.GetTitle();
  if (title == nullptr || (title->GetOptions() & ITitle::kNoImmediateReferenceMarks) == 0) sink.WriteBibleMarks();
}

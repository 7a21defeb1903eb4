// CMarkRun: a run without content that carries a reference, or a text, for
// the text after it. Its record has no common header:
//
//   u16   flags
//   u16   mark type, then by type:
//     1, 3    u16 n, n bytes          a text
//     7       as 1                    a scripture reference's text; type 8
//     2, 6    u16 n, n bytes          a Bible reference text, read in the
//                                     title's reference map
//     4       i16 v, i16 n, i16 p     "VNP.v.n.p" as a scripture reference;
//                                     type 8
//     8       a scripture reference in its compact form with its scheme's
//             name (refs/scr/scr.h)
//     16, 32  u16 n, n bytes          a typed data-type reference (32: of
//                                     the second kind)
//     other   nothing
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "layout/runs/run.h"

class CDataTypeReference;
class ITitle;

namespace refs {
class CExtRef;
class CExtScr;
}  // namespace refs

class CMarkRun : public CRun {
 public:
  static constexpr std::uint16_t kText = 1;
  static constexpr std::uint16_t kBibleReference = 2;
  static constexpr std::uint16_t kText3 = 3;
  static constexpr std::uint16_t kVerseNumbers = 4;
  static constexpr std::uint16_t kBibleReference6 = 6;
  static constexpr std::uint16_t kScriptureText = 7;
  static constexpr std::uint16_t kScripture = 8;
  static constexpr std::uint16_t kTypedReference = 16;
  static constexpr std::uint16_t kTypedReference2 = 32;

  // Reads the record after the type code. Without a title a Bible reference
  // is read in the default map.
  CMarkRun(input::File& file, ITitle* title);
  ~CMarkRun() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::MarkRun; }
  // Only with reference marks (CD_REFS): a Bible reference becomes the
  // sink's current one, a scripture reference writes a mark for each
  // reference the title's parser reads from it, a typed reference one mark.
  void Copy(ICopySink& sink, std::int32_t start, std::int32_t count) override;

  std::uint16_t GetMarkType() const { return m_wType; }
  bool IsTypedReference() const { return m_wType == kScripture || m_wType == kTypedReference; }
  // The text of types 1 and 3; null for the others.
  const char* GetText() const { return m_text ? m_text->c_str() : nullptr; }
  // The data by type; null when the run has none.
  const refs::CExtRef* GetBibleReference() const { return m_bibleReference.get(); }
  const refs::CExtScr* GetScriptureReference() const { return m_scripture.get(); }
  const CDataTypeReference* GetTypedReference() const { return m_typedReference.get(); }

  // Type 8 the scheme's name, type 2 "BIBLE", types 16 and 32 the typed
  // reference's name (lower case); empty for the others.
  std::string GetDataTypeName() const;
  // Type 8 the scheme and values, lower case; type 2 the reference as
  // data-type text in its map; empty for the others.
  std::string GetReferenceText() const;

 private:
  void readText(input::File& file);
  void readScriptureText(const std::string& text);

  std::uint16_t m_wType = 0;
  std::optional<std::string> m_text;
  std::unique_ptr<refs::CExtRef> m_bibleReference;
  std::unique_ptr<refs::CExtScr> m_scripture;
  std::unique_ptr<CDataTypeReference> m_typedReference;
};

// CArticle: one article of a title, the unit in which resource text is
// loaded: a header list, a body list, the article's anchors and a show
// command. Article record (after the chunk entry's storage wrapper;
// little-endian, strings 8-bit without terminator):
//
//   u32   (not interpreted)
//   u16   (not interpreted)
//   u32   flags                 0x01 body, 0x02 header, 0x10 show command,
//                               0x40 anchors; other bits kept as read
//   u32   first anchor          with 0x40
//   s16   anchor count n        with 0x40; negative: a corrupt record
//   n x   (s16 L, L bytes name, u32 value 1, u32 value 2)    with 0x40
//   u16 L, L bytes              show command, with 0x10
//   list  header list           with 0x02 (para_list.h)
//   list  body list             with 0x01
//
// A record cut short throws io::OverrunError, a corrupt one
// ArticleRecordError; the lists read so far are freed as it passes, and
// anchors already registered stay with the title until the article is reset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/collections/object.h"
#include "layout/base/article_anchors.h"

class CFEdit;
class CFormatList;
class CParaList;
class CParaStyleTable;
class ITitle;

namespace input {
class File;
}

class CArticle : public CObject {
 public:
  // The number of an article that has none yet (new or reset).
  static constexpr std::int32_t kNoNumber = -1;
  static constexpr std::uint32_t kNoAnchor = 0xFFFFFFFF;

  // Bits of the flags word.
  static constexpr std::uint32_t kHasBody = 0x01;
  static constexpr std::uint32_t kHasHeader = 0x02;
  static constexpr std::uint32_t kHasShowCommand = 0x10;
  static constexpr std::uint32_t kHasAnchors = 0x40;

  CArticle() = default;
  CArticle(const CArticle&) = delete;
  CArticle& operator=(const CArticle&) = delete;
  ~CArticle() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::Article; }

  // Reads the article record at the file's position; answers 1. The caller
  // resets the article and sets its title and number first.
  int Load(input::File& file, CFormatList* formats, CParaStyleTable* styles, ITitle* title, CFEdit* window,
           std::uint16_t loadOptions);
  // Back to the empty article; its anchors are released from the title.
  void Reset();
  // Resets the article, then holds the two lists (owned with `owns`).
  void SetParaLists(CParaList* body, CParaList* header, bool owns);
  // Forgets the lists and the title without deleting anything.
  void DetachParaLists();
  // Replaces the anchors with a copy of `anchors` (none for null).
  void SetAnchors(std::uint32_t firstAnchor, const ArticleAnchors* anchors);

  std::int32_t GetArticleNumber() const { return m_nArticle; }
  void SetArticleNumber(std::int32_t number) { m_nArticle = number; }
  ITitle* GetTitle() const { return m_pTitle; }
  void SetTitle(ITitle* title) { m_pTitle = title; }
  std::uint32_t GetFlags() const { return m_dwFlags; }
  const std::string& GetShowCommand() const { return m_strShowCommand; }
  CParaList* GetBodyParaList() const { return m_pBody; }
  CParaList* GetHeaderParaList() const { return m_pHeader; }
  std::uint32_t GetFirstAnchor() const { return m_nFirstAnchor; }
  // Null when the article has no anchors.
  const ArticleAnchors* GetAnchors() const { return m_pAnchors.get(); }
  bool OwnsLists() const { return m_bOwnsLists; }

 private:
  void deleteLists();

  ITitle* m_pTitle = nullptr;
  std::int32_t m_nArticle = kNoNumber;
  std::uint32_t m_dwFlags = 0;
  std::string m_strShowCommand;
  CParaList* m_pHeader = nullptr;
  CParaList* m_pBody = nullptr;
  std::uint32_t m_nFirstAnchor = kNoAnchor;
  // Shared with the title's anchor table.
  std::shared_ptr<const ArticleAnchors> m_pAnchors;
  bool m_bOwnsLists = true;
};

/*
 * Reads an article's record into memory and takes the article apart again, keeping the title's
 * anchor table in step. Load works through the file front to back, registers the anchors with the
 * title, then builds the lists. Reset, also run by the destructor and SetParaLists, frees what is
 * owned and then has the title release the article.
 */
#include "layout/article/article.h"

#include <utility>

#include "files/input/read_values.h"
#include "layout/article/para_list.h"
#include "layout/runs/article_record_error.h"
#include "layout/base/title_interface.h"

namespace {

// The least an anchor entry takes: its name length and two values.
constexpr std::size_t kLeastAnchorBytes = 2 + 4 + 4;

std::shared_ptr<const ArticleAnchors> ReadAnchors(input::File& file) {
  const auto count = input::ReadValue<std::int16_t>(file);
  if (count < 0) throw ArticleRecordError("negative anchor count " + std::to_string(count));
  // Comes before reserve, so the count is checked at 10 bytes an entry, 30 for 3 anchors, before
  // memory is set aside.
  input::CheckItemCount(file, static_cast<std::size_t>(count), kLeastAnchorBytes);
  auto anchors = std::make_shared<ArticleAnchors>();
  anchors->reserve(static_cast<std::size_t>(count));
  for (std::int16_t i = 0; i < count; ++i) {
    ArticleAnchor anchor;
    const auto length = input::ReadValue<std::int16_t>(file);
    if (length < 0) throw ArticleRecordError("negative anchor name length " + std::to_string(length));
    const std::vector<char> name = input::ReadArray<char>(file, static_cast<std::size_t>(length));
    anchor.strName.assign(name.begin(), name.end());
    anchor.dwValue1 = input::ReadValue<std::uint32_t>(file);
    anchor.dwValue2 = input::ReadValue<std::uint32_t>(file);
    anchors->push_back(std::move(anchor));
  }
  return anchors;
}

}  // namespace

CArticle::~CArticle() { Reset(); }

int CArticle::Load(input::File& file, CFormatList* formats, CParaStyleTable* styles, ITitle* title, CFEdit* window,
                   std::uint16_t loadOptions) {
  m_pTitle = title;
  // These six bytes are dropped but must be consumed, or the flags would be read from the wrong
  // offset.
  input::ReadValue<std::uint32_t>(file);
  input::ReadValue<std::uint16_t>(file);
  m_dwFlags = input::ReadValue<std::uint32_t>(file);
  m_pAnchors.reset();

  if ((m_dwFlags & kHasAnchors) != 0) {
    m_nFirstAnchor = input::ReadValue<std::uint32_t>(file);
    m_pAnchors = ReadAnchors(file);
    if (m_pTitle != nullptr) {
      m_pTitle->AddArticleAnchors(static_cast<std::uint32_t>(m_nArticle), m_nFirstAnchor, m_pAnchors);
    }
  }
  if ((m_dwFlags & kHasShowCommand) != 0) input::ReadShortString(file, m_strShowCommand);

  // The handler below frees both pointers, so neither may be left over: this one is cleared here,
  // the body's by the caller's reset.
  m_pHeader = nullptr;
  try {
    if ((m_dwFlags & kHasHeader) != 0) {
      m_pHeader = new CParaList(file, formats, styles, title, window, loadOptions);
      m_pHeader->SetSkipFloatPass(true);
    }
    if ((m_dwFlags & kHasBody) != 0) {
      m_pBody = new CParaList(file, formats, styles, title, window, loadOptions);
      m_pBody->SetSkipFloatPass(true);
    }
  } catch (...) {
    deleteLists();
    throw;
  }
  return 1;
}

void CArticle::deleteLists() {
  if (m_bOwnsLists) {
    delete m_pHeader;
    delete m_pBody;
  }
  m_pHeader = nullptr;
  m_pBody = nullptr;
}

void CArticle::Reset() {
  deleteLists();
  // Needs the number and title that are cleared below.
  if (m_pTitle != nullptr && m_nArticle != kNoNumber) {
    m_pTitle->ReleaseArticle(static_cast<std::uint32_t>(m_nArticle));
  }
  m_strShowCommand.clear();
  m_dwFlags = 0;
  m_nArticle = kNoNumber;
  m_pTitle = nullptr;
  // Restored only after deleteLists has read it, or borrowed lists would be deleted.
  m_bOwnsLists = true;
  SetAnchors(kNoAnchor, nullptr);
}

void CArticle::SetParaLists(CParaList* body, CParaList* header, bool owns) {
  Reset();
  m_pBody = body;
  m_pHeader = header;
  m_bOwnsLists = owns;
}

void CArticle::DetachParaLists() {
  m_pHeader = nullptr;
  m_pBody = nullptr;
  // With no title, a later Reset makes no ReleaseArticle call.
  m_pTitle = nullptr;
}

void CArticle::SetAnchors(std::uint32_t firstAnchor, const ArticleAnchors* anchors) {
  m_nFirstAnchor = firstAnchor;
  // Copied before the old pointer is dropped, so the article's own anchors may be passed.
  m_pAnchors = anchors != nullptr ? std::make_shared<const ArticleAnchors>(*anchors) : nullptr;
}

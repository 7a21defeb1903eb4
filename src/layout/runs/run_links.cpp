// The links of a run and the common run header that carries them.
#include <cstring>

#include "files/input/file.h"
#include "files/input/read_values.h"
#include "layout/runs/article_record_error.h"
#include "layout/runs/run.h"

namespace {

// The marker shares the length field: 0xF00D is 61453, so a single link text of exactly that many
// bytes cannot be stored.
constexpr std::uint16_t kExtendedLinkBlock = 0xF00D;
constexpr std::uint16_t kPartLinks = 0x0001;
constexpr std::uint16_t kPartNumbers = 0x0002;

// `length` bytes as a C string: a NUL inside ends it.
std::string ReadLinkText(input::File& file, std::size_t length) {
  input::CheckItemCount(file, length, 1);
  std::string text(length, '\0');
  file.readBytes(text.data(), length);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// A count whose items, `itemBytes` each at the least, cannot fit in the
// bytes left is no count a writer made.
void CheckCount(const input::File& file, std::size_t count, std::size_t itemBytes, const char* what) {
  // Dividing the bytes left avoids the overflow that multiplying the count could bring. With 7
  // bytes left and items of 4, a count of 1 passes and 2 throws. itemBytes must not be 0.
  if (count > (file.length() - file.position()) / itemBytes)
    throw ArticleRecordError(std::string(what) + " " + std::to_string(count) + " passes the record's end");
}

}  // namespace

void CRun::ReadHeader(input::File& file) {
  m_wState = 0;
  m_dwFields = 0;
  m_wFlags = input::ReadValue<std::uint16_t>(file);
  const auto length = input::ReadValue<std::uint16_t>(file);
  if (length == 0) return;
  if (length == kExtendedLinkBlock) {
    readLinkBlock(file);
    return;
  }
  // Stores the text without touching kLink, which stays as the record's flags word had it;
  // SetLink, by contrast, keeps the two in step.
  m_pszLink = ReadLinkText(file, length);
}

void CRun::readLinkBlock(input::File& file) {
  const auto parts = input::ReadValue<std::uint16_t>(file);
  if (parts == 0) return;
  if (input::ReadValue<std::uint16_t>(file) == 0) return;  // the version
  if ((parts & kPartLinks) != 0) {
    const auto count = input::ReadValue<std::uint16_t>(file);
    // 2 bytes is the smallest entry: a length word of 0 with no text behind it.
    CheckCount(file, count, 2, "link count");
    for (std::uint16_t i = 0; i < count; ++i) {
      const auto length = input::ReadValue<std::int16_t>(file);
      if (length < 0) throw ArticleRecordError("negative link length " + std::to_string(length));
      const std::string text = ReadLinkText(file, static_cast<std::size_t>(length));
      // AddLinkSpan drops empty texts, so the list can end up shorter than the count read.
      AddLinkSpan(text.c_str(), -1, -1);
    }
  }
  if ((parts & kPartNumbers) != 0) {
    const auto count = input::ReadValue<std::uint16_t>(file);
    if (count == 0) return;
    CheckCount(file, count, 4, "link number count");
    m_linkIds = input::ReadArray<std::uint32_t>(file, count);
  }
}

// Works on the single link alone: the list and the link numbers stay as they are.
void CRun::SetLink(const char* text, std::int32_t length) {
  m_pszLink.reset();
  std::string link;
  if (text != nullptr) link = length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
  // A given length may reach past a NUL: "ab\0cd" with length 5 stores "ab". A text that starts
  // with a NUL counts as empty and clears kLink.
  link.resize(std::strlen(link.c_str()));
  if (link.empty()) {
    m_wFlags = static_cast<std::uint16_t>(m_wFlags & ~kLink);
    return;
  }
  m_pszLink = std::move(link);
  m_wFlags |= kLink;
}

void CRun::AddLinkSpan(const char* text, std::int32_t start, std::int32_t count) {
  if (text == nullptr || *text == '\0') return;
  // Once a list exists, the single link must be in it too, or its range would be lost to readers
  // of the list. With single link A, adding B at 5 for 3 positions gives A over 0 to 4 and B over
  // 5 to 7. m_pszLink itself stays set.
  if (m_linkSpans.empty() && m_pszLink) {
    if (start == -1) {
      m_linkSpans.push_back({*m_pszLink, -1, -1});
    } else {
      m_linkSpans.push_back({*m_pszLink, 0, start});
    }
  }
  m_linkSpans.push_back({text, start, count});
  m_wFlags |= kLink;
}

bool CRun::AppendLinks(const CRun& other, std::int32_t offset) {
  if (!other.m_pszLink && other.m_linkSpans.empty()) return false;
  const std::int32_t otherCount = other.GetPositionCount();
  if (other.m_pszLink) AddLinkSpan(other.m_pszLink->c_str(), offset, otherCount);
  // Entries for the whole run must now end where the absorbed part begins. With offset 5, an entry
  // (-1, -1) becomes (0, 5), while entries that already have a range are left alone.
  if (offset != -1) {
    for (LinkSpan& span : m_linkSpans) {
      if (span.start == -1 && span.count == -1) span = {span.text, 0, offset};
    }
  }
  // Copied first: the other run may be this one.
  const std::vector<LinkSpan> spans = other.m_linkSpans;
  // Each copied entry covers the whole absorbed part; its own start and count are not carried
  // over.
  for (const LinkSpan& span : spans) AddLinkSpan(span.text.c_str(), offset, offset == -1 ? -1 : otherCount);
  return true;
}

void CRun::CopyLinks(const CRun& other) {
  // Without this test, copying a run onto itself would clear the list before reading it.
  if (&other == this) return;
  m_pszLink = other.m_pszLink;
  m_linkSpans.clear();
  for (const LinkSpan& span : other.m_linkSpans) m_linkSpans.push_back({span.text, -1, -1});
  m_linkIds = other.m_linkIds;
  // The flag follows from what was copied, not from the other run's flags word; link numbers alone
  // are enough to set it.
  if (m_pszLink || !m_linkSpans.empty() || !m_linkIds.empty()) {
    m_wFlags |= kLink;
  } else {
    m_wFlags = static_cast<std::uint16_t>(m_wFlags & ~kLink);
  }
}

// Looks at link texts only: ranges and link numbers play no part, so 0 does not mean that two runs
// have identical links.
int CRun::CompareLinks(const CRun* other) const {
  if (other == nullptr) return -2;
  // strcmp promises just the sign of its result; reducing it to -1, 0 or 1 keeps it apart from the
  // -2 for null.
  const auto sign = [](int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; };
  const bool mine = !m_linkSpans.empty();
  const bool theirs = !other->m_linkSpans.empty();
  if (mine != theirs) return mine ? 1 : -1;
  if (mine) {
    if (m_linkSpans.size() != other->m_linkSpans.size()) return m_linkSpans.size() < other->m_linkSpans.size() ? -1 : 1;
    for (std::size_t i = 0; i < m_linkSpans.size(); ++i) {
      const int order = std::strcmp(m_linkSpans[i].text.c_str(), other->m_linkSpans[i].text.c_str());
      if (order != 0) return sign(order);
    }
  }
  // Reached with equal lists as well as with none, so the single links settle the tie.
  if (!m_pszLink && !other->m_pszLink) return 0;
  if (!m_pszLink) return -1;
  if (!other->m_pszLink) return 1;
  return sign(std::strcmp(m_pszLink->c_str(), other->m_pszLink->c_str()));
}

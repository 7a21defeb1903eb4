// Opens arbitrary bytes as a book's index file ("BIDX") and runs the
// look-ups of every index it has: positions by text, articles, contexts,
// scripture references (in no scheme, as a file with an unknown scheme
// gives), article references and phrases, and the field look-ups of text
// references over the phrase indexes; walks both tables of contents
// over the article index, and reads the input's first units as a text unit
// name and as text for the approximate search. Every failure must be an
// io::Exception or an assertion (util::RuntimeError); anything else is a
// crash for the fuzzer.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/runtime_error.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "indexes/book/bk_index.h"
#include "indexes/book/title_book.h"
#include "indexes/keys/index_keys.h"
#include "indexes/position/position_lookup.h"
#include "indexes/position/position_string.h"
#include "resource/contents/window_contents.h"
#include "resource/contents/kardo_resource_contents_impl.h"
#include "resource/names/text_units.h"
#include "resource/search/approximate_find.h"
#include "search/fields/text_field_references.h"
#include "search/fields/title_field_indexes.h"

namespace {

class Title : public indexes::ITitleBook {
 public:
  explicit Title(indexes::CBkIndex* book) : book_(book) {}
  indexes::CBkIndex* GetBkIndex() override { return book_; }
  std::int32_t GetFirstArticle() override { return 0; }
  std::int32_t GetLastArticle() override {
    const indexes::CArticleIndex* articles = book_->GetArticleIndex();
    if (articles == nullptr) return -1;
    // A hostile count may be INT32_MIN, which has no number before it.
    const std::int32_t count = articles->GetArticleCount();
    return count > INT32_MIN ? count - 1 : INT32_MIN;
  }

 private:
  indexes::CBkIndex* book_;
};

template <typename Step>
void Try(Step step) {
  try {
    step();
  } catch (const util::RuntimeError&) {
  }
}

void LookUpPositions(indexes::ITitleBook& title) {
  static const char16_t* const kTexts[] = {u"HVR-AOL:1<Intro>.2.3",
                                           u"HVR-AOL:0.5.1::OLA:1.2.1",
                                           u"HVR-AO:2.99999",
                                           u"Intro",
                                           u"*contents*",
                                           u"Intro:tail",
                                           u"It\u2019s"};
  for (const char16_t* text : kTexts) {
    Try([&] {
      std::uint32_t article = 0;
      std::uint32_t offset = 0;
      std::uint32_t length = 0;
      char16_t tail[HvrUtil::kPositionTailUnits];
      HvrUtil::GetPositionFromString(&title, text, article, offset, length, tail);
    });
  }
  for (std::uint32_t article = 0; article < 4; ++article)
    Try([&] { HvrUtil::CPositionString(&title, article, 1, 1).Format(false); });
}

void LookUpScripture(indexes::CBkIndex& book, input::File& file) {
  // The indexes as the book has them, and list 0 read without a scheme.
  auto scriptures = std::make_unique<indexes::CScrToArticleIndex>();
  Try([&] { scriptures->Open(&book.GetIndexInfo(), &file, "\\", 0); });
  indexes::CArticleToScrsIndex articles;
  Try([&] { articles.Open(&book.GetIndexInfo(), &file, "\\", 0, scriptures.get()); });
  for (std::uint32_t bookNumber = 0; bookNumber < 3; ++bookNumber) {
    refs::CScr reference;
    reference.AppendField(bookNumber);
    reference.AppendField(1);
    Try([&] {
      indexes::ScrSpanRecord out;
      scriptures->GetClosestOffsets(reference, out, bookNumber % 2 == 0);
    });
    Try([&] {
      indexes::ScrSpanRecord out;
      scriptures->GetOffsets(reference, out);
    });
  }
  for (std::int32_t article = -1; article < 4; ++article) {
    Try([&] {
      refs::CScr out;
      articles.GetScriptureForPosition(article, 3, out);
    });
  }
}

void LookUpPhrases(indexes::CBkIndex& book, input::File& file) {
  indexes::CPhraseIndex phrases;
  Try([&] { phrases.Open(&book.GetIndexInfo(), &file, 1033, "\\"); });
  Try([&] {
    indexes::PhraseHeader found;
    phrases.FindKey(CLString("alpha"), found);
  });
  Try([&] {
    CLString key;
    phrases.GetKey(0, key);
  });
  Try([&] {
    indexes::CPhraseIndexKeys keys;
    keys.Attach(&phrases);
    if (!keys.LoadKeys()) return;
    keys.SeekTo(0);
    CLString key;
    for (int i = 0; i < 64 && keys.NextKey(key) != nullptr; ++i) {
    }
  });
}

// Every language the seeds use is "x" here: English and Hebrew.
void FuzzIdsByPrefix(const char* prefix, int capacity, std::uint16_t* ids, int* count) {
  *count = 0;
  if (prefix == nullptr || std::string_view(prefix) != "x") return;
  for (const std::uint16_t id : {std::uint16_t{1033}, std::uint16_t{1037}}) {
    if (*count < capacity) ids[(*count)++] = id;
  }
}
const char* FuzzTagOf(int id) { return id == 1033 || id == 1037 ? "x" : nullptr; }

// Exact and prefix look-ups of text references, and key texts by number.
void LookUpFields(indexes::CBkIndex& book) {
  const KardoRes::FieldLanguageList languages{&FuzzIdsByPrefix, &FuzzTagOf};
  KardoRes::CTitleFieldIndexes fields(book, languages);
  KardoRes::CTextFieldReferences references(&fields, languages);
  for (const char16_t* reference : {u"text+x.alpha", u"text+x.alp", u"text+x.\u05D0", u"text+x.It\u2019s"}) {
    Try([&] {
      std::vector<KardoRes::FieldReference> found;
      references.FindFieldReference(reference, 0, &found);
    });
  }
  for (const std::uint32_t field : {0u, 1u, 2u, 0x7FFFFFFFu, 0xFFFFFFFFu}) Try([&] { fields.FieldKeyText(field); });
}

// Entries from the root through the first headers of the range, and a few
// outside it; the library's table must answer every call with a code.
void WalkContents(indexes::ITitleBook& title) {
  WindowContents window;
  Try([&] { window.SetTitle(&title); });
  KardoRes::CKardoResourceContentsImpl library;
  Try([&] { library.SetTitle(&title); });
  std::int32_t first = 0;
  std::int32_t last = 0;
  window.GetRange(first, last);
  std::vector<std::int32_t> entries = {-1, -2, first - 1, last + 1};
  for (std::int64_t e = first; e <= last && e < std::int64_t{first} + 48; ++e)
    entries.push_back(static_cast<std::int32_t>(e));
  for (std::int32_t entry : entries) {
    std::int32_t list[16];
    std::size_t count = 0;
    Try([&] { window.GetChildren(entry, list, count); });
    count = 0;
    Try([&] { window.GetParents(entry, list, count); });
    ContentsEntryInfo info;
    Try([&] { window.GetEntryInfo(std::span<const std::int32_t>(&entry, 1), 0x1F, std::span(&info, 1)); });
    Try([&] { window.GetPlainLabel(info.label.c_str()); });

    const ContentsEntry named{kContentsEntryKind, entry};
    ContentsEntry found[16];
    std::uint32_t foundCount = 0;
    library.GetChildren(named, 16, found, &foundCount);
    library.GetParents(named, 16, found, &foundCount);
    library.GetEntryInfo(1, &named, 0, 0x1F, &info);
  }
  for (const char16_t* text : {u"HVR-AOL:0.0.0", u"HVR-AOL:1.5.0", u"HVR-AOL:3.99999.0", u"Intro", u"*contents*"}) {
    std::int32_t entry = 0;
    Try([&] { window.GetEntryFromPosition(text, entry); });
    ContentsEntry named;
    library.GetEntryFromPosition(text, 0, &named);
  }
}

// The first up to 80 units of the input, as 16-bit text.
std::u16string InputText(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size && text.size() < 80; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  return text;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(book_index)(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFF) return 0;
  const std::u16string text = InputText(data, size);
  ResUtil::TextUnit unit;
  ResUtil::ParseIndexType(text.c_str(), unit);
  ApproximateFind(text.c_str(), u"Intro", 2);
  ApproximateFind(u"HVR-AOL:1<Intro>.2.3", text.c_str(), 3);
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  indexes::CBkIndex book(&file);
  bool opened = false;
  Try([&] { opened = book.Open(file, nullptr, "\\", false); });
  if (!opened) return 0;
  Title title(&book);
  LookUpPositions(title);
  LookUpScripture(book, file);
  LookUpPhrases(book, file);
  LookUpFields(book);
  WalkContents(title);
  return 0;
}

// Opens arbitrary bytes as a book's index file ("BIDX") and runs the
// look-ups of every index it has: positions by text, articles, contexts,
// scripture references (in no scheme, as a file with an unknown scheme
// gives), article references and phrases. Every failure must be an
// io::Exception or an assertion (util::RuntimeError); anything else is a
// crash for the fuzzer.
#include <cstdint>
#include <memory>

#include "core/util/runtime_error.h"
#include "files/input/mem_file.h"
#include "indexes/book/bk_index.h"
#include "indexes/book/title_book.h"
#include "indexes/keys/index_keys.h"
#include "indexes/position/position_lookup.h"
#include "indexes/position/position_string.h"

namespace {

class Title : public indexes::ITitleBook {
 public:
  explicit Title(indexes::CBkIndex* book) : book_(book) {}
  indexes::CBkIndex* GetBkIndex() override { return book_; }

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFF) return 0;
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  indexes::CBkIndex book(&file);
  bool opened = false;
  Try([&] { opened = book.Open(file, nullptr, "\\", false); });
  if (!opened) return 0;
  Title title(&book);
  LookUpPositions(title);
  LookUpScripture(book, file);
  LookUpPhrases(book, file);
  return 0;
}

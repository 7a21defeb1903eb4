#include "support/scan_corpus.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace vestamar::test {
namespace {

// Words of the King James text. None is a book name or begins one that the
// injected names could continue, and none holds a digit, so the only
// references are the injected ones.
constexpr std::array<std::u16string_view, 48> kWords = {
    u"and",   u"the",  u"of",      u"that",  u"he",   u"unto",   u"shall", u"is",     u"for",  u"his",
    u"they",  u"him",  u"not",     u"them",  u"was",  u"with",   u"all",   u"thou",   u"thy",  u"which",
    u"my",    u"me",   u"said",    u"ye",    u"this", u"be",     u"upon",  u"by",     u"out",  u"were",
    u"LORD",  u"God",  u"people",  u"house", u"came", u"land",   u"earth", u"heaven", u"went", u"children",
    u"there", u"word", u"against", u"hand",  u"king", u"Israel", u"day",   u"before",
};

struct NameForm {
  int book;
  std::u16string_view name;
};

// Names the English scan pattern and reader both know.
constexpr std::array<NameForm, 21> kEnglishNames = {{
    {1, u"Genesis"},
    {1, u"Gen"},
    {2, u"Exodus"},
    {2, u"Exo"},
    {19, u"Psalm"},
    {19, u"Ps"},
    {23, u"Isaiah"},
    {23, u"Isa"},
    {61, u"Matthew"},
    {61, u"Matt"},
    {61, u"Mt"},
    {64, u"John"},
    {64, u"Jn"},
    {66, u"Romans"},
    {66, u"Rom"},
    {67, u"1 Corinthians"},
    {67, u"1 Cor"},
    {67, u"First Corinthians"},
    {87, u"Revelation"},
    {87, u"Rev"},
    {87, u"The Revelation"},
}};

// German names the English pattern does not find.
constexpr std::array<NameForm, 12> kGermanNames = {{
    {1, u"1. Mose"},
    {20, u"Spr"},
    {23, u"Jes"},
    {23, u"Jesaja"},
    {65, u"Apg"},
    {66, u"R\u00F6m"},
    {66, u"R\u00F6mer"},
    {67, u"1 Kor"},
    {72, u"Kol"},
    {87, u"Offb"},
    {87, u"Offenbarung"},
    {20, u"Sprichw\u00F6rter"},
}};

// The King James Bible's books: the Old and New Testaments.
constexpr int kLastOldTestamentBook = 39;
constexpr int kFirstNewTestamentBook = 61;
constexpr int kLastBook = 87;

// A small fixed-seed generator (64-bit linear congruential), so the corpus
// is the same on every machine.
class Random {
 public:
  std::uint32_t next(std::uint32_t bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>((state_ >> 33) % bound);
  }

 private:
  std::uint64_t state_ = 0x5CA9C0A9u;
};

std::u16string Number(int value) {
  std::u16string text;
  for (char c : std::to_string(value)) text += static_cast<char16_t>(c);
  return text;
}

std::string Reference(int book, int chapter, int verse = 0) {
  std::string text = "bible." + std::to_string(book) + "." + std::to_string(chapter);
  if (verse > 0) text += "." + std::to_string(verse);
  return text;
}

class CorpusWriter {
 public:
  CorpusWriter(const CorpusVersification& versification, ScanCorpus& corpus)
      : versification_(versification), corpus_(corpus) {}

  void words(std::size_t units) {
    const std::size_t end = corpus_.text.size() + units;
    while (corpus_.text.size() < end) {
      corpus_.text += kWords[random_.next(kWords.size())];
      corpus_.text += u' ';
    }
  }

  // "see Gen 3:4 " in one of five English shapes.
  void english() {
    std::vector<InjectedReference>& out = corpus_.english;
    const Injection at = begin(u"see ", kEnglishNames);
    switch (random_.next(5)) {
      case 0:  // a chapter
        add(out, at.start, Reference(at.book, at.chapter));
        break;
      case 1:  // a verse
        corpus_.text += u':' + Number(at.verse);
        add(out, at.start, Reference(at.book, at.chapter, at.verse));
        break;
      case 2: {  // a range of verses
        const int end = at.verse < versification_.verses(at.book, at.chapter) ? at.verse + 1 : at.verse;
        corpus_.text += u':' + Number(at.verse) + u'-' + Number(end);
        add(out, at.start,
            Reference(at.book, at.chapter, at.verse) + "-" + Reference(at.book, at.chapter, end).substr(6));
        break;
      }
      case 3:  // a list: one hit per reference
        corpus_.text += u':' + Number(at.verse);
        add(out, at.start, Reference(at.book, at.chapter, at.verse));
        addFirstVerse(out, at.book, u':');
        break;
      default:  // upper case
        for (std::size_t i = at.start; i < corpus_.text.size(); ++i) {
          if (corpus_.text[i] >= u'a' && corpus_.text[i] <= u'z') corpus_.text[i] -= 0x20;
        }
        corpus_.text += u':' + Number(at.verse);
        add(out, at.start, Reference(at.book, at.chapter, at.verse));
        break;
    }
    corpus_.text += u' ';
  }

  // "vgl. Röm 5,8 " or a list "vgl. Röm 5,8; 1,1 ".
  void german() {
    const Injection at = begin(u"vgl. ", kGermanNames);
    corpus_.text += u',' + Number(at.verse);
    add(corpus_.german, at.start, Reference(at.book, at.chapter, at.verse));
    if (random_.next(2) == 0) addFirstVerse(corpus_.german, at.book, u',');
    corpus_.text += u' ';
  }

  void verseLine(int chapter, int verse, bool inject) {
    corpus_.text += Number(chapter) + u':' + Number(verse) + u' ';
    // Verses of 40 to 230 units, about 138 on average as in the KJV.
    const std::size_t length = 40 + random_.next(191);
    words(length / 2);
    if (inject) (injected_++ % 2 == 0) ? english() : german();
    words(length - length / 2);
    corpus_.text.back() = u'\n';
  }

 private:
  struct Injection {
    int book;
    int chapter;
    int verse;
    std::size_t start;
  };

  // Writes the lead, then a name of `names` and a chapter of its book.
  template <std::size_t N>
  Injection begin(std::u16string_view lead, const std::array<NameForm, N>& names) {
    const NameForm& form = names[random_.next(N)];
    Injection at{form.book, 0, 0, 0};
    at.chapter = 1 + static_cast<int>(random_.next(static_cast<std::uint32_t>(versification_.chapters(form.book))));
    at.verse =
        1 + static_cast<int>(random_.next(static_cast<std::uint32_t>(versification_.verses(form.book, at.chapter))));
    corpus_.text += lead;
    at.start = corpus_.text.size();
    corpus_.text += std::u16string(form.name) + u' ' + Number(at.chapter);
    return at;
  }

  void add(std::vector<InjectedReference>& out, std::size_t start, std::string reference) {
    out.push_back({start, corpus_.text.size() - start, std::move(reference)});
  }

  // "; 1:1" after the first reference of a list.
  void addFirstVerse(std::vector<InjectedReference>& out, int book, char16_t verseSeparator) {
    corpus_.text += u"; ";
    const std::size_t start = corpus_.text.size();
    corpus_.text += std::u16string(u"1") + verseSeparator + u"1";
    add(out, start, Reference(book, 1, 1));
  }

  const CorpusVersification& versification_;
  ScanCorpus& corpus_;
  Random random_;
  int injected_ = 0;
};

}  // namespace

ScanCorpus makeScanCorpus(const CorpusVersification& versification, int injectEvery) {
  ScanCorpus corpus;
  corpus.text.reserve(4'400'000);
  CorpusWriter writer(versification, corpus);
  int count = 0;
  for (int book = 1; book <= kLastBook; ++book) {
    if (book > kLastOldTestamentBook && book < kFirstNewTestamentBook) continue;
    for (int chapter = 1; chapter <= versification.chapters(book); ++chapter) {
      for (int verse = 1; verse <= versification.verses(book, chapter); ++verse) {
        writer.verseLine(chapter, verse, injectEvery > 0 && ++count % injectEvery == 0);
      }
    }
  }
  return corpus;
}

}  // namespace vestamar::test

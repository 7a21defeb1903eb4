// A running text of the King James Bible's shape and size for the scan-text
// tests and benchmark: one line per verse ("3:16 " and English words), with
// the chapter and verse counts the caller gives (the "Default" map gives
// 31 102 verses, about 4.3 million units), and Bible references written
// in English and German forms injected at known places. Made from a fixed
// seed, so every run sees the same text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vestamar::test {

// One reference the scan should report: where it stands in the corpus, in
// 16-bit units, and the reference text the Bible reader gives for it.
struct InjectedReference {
  std::size_t start = 0;
  std::size_t length = 0;
  std::string reference;  // "bible.1.3.4", "bible.1.3.4-1.3.5", "bible.1.3"
};

struct ScanCorpus {
  std::u16string text;
  std::vector<InjectedReference> english;  // in text order
  std::vector<InjectedReference> german;   // in text order
};

// The chapters and verses of the King James Bible's 66 books (1 to 39 and 61
// to 87), counted from 1.
struct CorpusVersification {
  std::function<int(int book)> chapters;
  std::function<int(int book, int chapter)> verses;
};

// `injectEvery`: a reference goes into every so many verses, English and
// German in turn.
ScanCorpus makeScanCorpus(const CorpusVersification& versification, int injectEvery = 40);

}  // namespace vestamar::test

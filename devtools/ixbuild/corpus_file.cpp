#include "ixbuild/corpus_file.h"

#include <fstream>
#include <string>
#include <vector>

#include "ixbuild/builder.h"
#include "ixbuild/text_form.h"
#include "ixbuild/word_breaks.h"

namespace vestamar::ixbuild {
namespace detail {
namespace {

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

class CorpusParser {
 public:
  Corpus Parse(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++line_;
      Statement(Trim(text.substr(start, end - start)));
      start = end + 1;
    }
    FinishArticle();
    return std::move(corpus_);
  }

 private:
  struct OpenMark {
    bool field;
    std::u16string name;
    std::uint32_t start;
  };

  [[noreturn]] void Fail(const std::string& what) const {
    throw BuildError("line " + std::to_string(line_) + ": " + what);
  }

  std::u16string Text(std::string_view utf8) const {
    auto text = Utf16(utf8);
    if (!text) Fail("the text is not UTF-8");
    return *text;
  }

  void Statement(std::string_view line) {
    if (line.empty() || line.front() == '#') return;
    const std::vector<std::string_view> words = SplitWords(line.substr(0, line.find('|')));
    if (words.empty()) Fail("a statement without a keyword");
    const std::string_view keyword = words.front();
    if (keyword == "datatype") return DataType(words);
    if (keyword == "book") {
      if (words.size() != 1) Fail("\"book\" takes nothing");
      newBook_ = true;
      return;
    }
    if (keyword == "chapter") {
      if (words.size() != 1) Fail("\"chapter\" takes nothing");
      newChapter_ = true;
      return;
    }
    if (keyword == "article") {
      if (words.size() != 3) Fail("\"article\" takes a name and a language tag");
      FinishArticle();
      Article& article = corpus_.articles.emplace_back();
      article.name = Text(words[1]);
      article.language = Text(words[2]);
      return;
    }
    if (keyword == "topic") {
      if (words.size() < 3) Fail("\"topic\" takes a list and a term");
      const std::string_view rest =
          line.substr(static_cast<std::size_t>(words[1].data() - line.data()) + words[1].size());
      CurrentArticle().topics.push_back({Text(words[1]), Text(Trim(rest))});
      return;
    }
    if (keyword == "unit") return UnitLine(line, words);
    Fail("unknown statement \"" + std::string(keyword) + "\"");
  }

  void DataType(const std::vector<std::string_view>& words) {
    if (words.size() < 3 || words.size() > 4 || (words[2] != "points" && words[2] != "ranges") ||
        (words.size() == 4 && words[3] != "navigation"))
      Fail("\"datatype\" takes a name, points or ranges, and optionally navigation");
    corpus_.dataTypes.push_back({Text(words[1]),
                                 words[2] == "ranges" ? DataTypeIndexKind::kRanges : DataTypeIndexKind::kPoints,
                                 words.size() == 4});
  }

  Article& CurrentArticle() {
    if (corpus_.articles.empty()) Fail("no article begun");
    return corpus_.articles.back();
  }

  void UnitLine(std::string_view line, const std::vector<std::string_view>& words) {
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos || words.size() < 2) Fail("\"unit\" takes an id, references, \"|\" and the text");
    Article& article = CurrentArticle();
    if (!article.units.empty()) article.text += u' ';
    Unit unit;
    unit.id = Text(words[1]);
    if (units_ > 0) {
      if (newBook_) ++book_;
      if (newBook_ || newChapter_) ++chapter_;
    }
    newBook_ = newChapter_ = false;
    ++units_;
    unit.chapter = chapter_;
    unit.book = book_;
    unit.span.start = static_cast<std::uint32_t>(article.text.size());
    AppendMarkedText(article, Trim(line.substr(bar + 1)));
    unit.span.length = static_cast<std::uint32_t>(article.text.size()) - unit.span.start;
    for (std::size_t i = 2; i < words.size(); ++i) article.references.push_back({Text(words[i]), unit.span});
    article.units.push_back(std::move(unit));
  }

  void AppendMarkedText(Article& article, std::string_view text) {
    std::string plain;
    auto flush = [&] {
      article.text += Text(plain);
      plain.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\\') {
        if (i + 1 >= text.size() || (text[i + 1] != '<' && text[i + 1] != '\\'))
          Fail("\"\\\" stands only before \"<\" or \"\\\"");
        plain += text[++i];
        continue;
      }
      if (c != '<') {
        plain += c;
        continue;
      }
      flush();
      const std::size_t close = text.find('>', i);
      if (close == std::string_view::npos) Fail("a mark without \">\"");
      const std::string_view mark = text.substr(i + 1, close - i - 1);
      i = close;
      const auto position = static_cast<std::uint32_t>(article.text.size());
      if (mark == "/f" || mark == "/r") {
        const bool field = mark == "/f";
        if (open_.empty() || open_.back().field != field) Fail("\"<" + std::string(mark) + ">\" closes nothing");
        const OpenMark& open = open_.back();
        const TextSpan span{open.start, position - open.start};
        if (field)
          article.fields.push_back({open.name, span});
        else
          article.references.push_back({open.name, span});
        open_.pop_back();
      } else if (mark.size() > 2 && (mark[0] == 'f' || mark[0] == 'r') && mark[1] == ' ') {
        open_.push_back({mark[0] == 'f', Text(Trim(mark.substr(2))), position});
      } else {
        Fail("unknown mark \"<" + std::string(mark) + ">\"");
      }
    }
    flush();
  }

  void FinishArticle() {
    if (corpus_.articles.empty()) return;
    Article& article = corpus_.articles.back();
    if (!open_.empty()) Fail("article \"" + Utf8(article.name) + "\" ends with an open mark");
    article.words = FindWords(article.text, article.language);
  }

  Corpus corpus_;
  std::size_t line_ = 0;
  std::vector<OpenMark> open_;
  bool newBook_ = false, newChapter_ = false;
  std::uint32_t book_ = 0, chapter_ = 0;
  std::size_t units_ = 0;
};

}  // namespace
}  // namespace detail

Corpus ParseCorpus(std::string_view text) { return detail::CorpusParser().Parse(text); }

Corpus ReadCorpusFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) throw BuildError("cannot read " + file.string());
  std::string text(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
    throw BuildError("cannot read " + file.string());
  try {
    return ParseCorpus(text);
  } catch (const BuildError& error) {
    throw BuildError(file.string() + ": " + error.what());
  }
}

}  // namespace vestamar::ixbuild

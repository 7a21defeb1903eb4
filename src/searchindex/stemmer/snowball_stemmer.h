// Stemmers over the Snowball algorithms of libstemmer.
#pragma once

#include <memory>

#include "searchindex/stemmer/stemmer.h"

struct sb_stemmer;

namespace Stemmer {

class CSnowballStemmer final : public CStemmer {
 public:
  // A stemmer of a type whose algorithm libstemmer lacks leaves words as they are.
  explicit CSnowballStemmer(int32_t type);
  ~CSnowballStemmer() override;

  void Stem(std::u32string& word) override;

  bool HasAlgorithm() const noexcept { return environment_ != nullptr; }

 private:
  struct Deleter {
    void operator()(sb_stemmer* stemmer) const noexcept;
  };
  std::unique_ptr<sb_stemmer, Deleter> environment_;
};

}  // namespace Stemmer

// Opens arbitrary bytes as a title file and its book index (split as
// fuzz/title_input.h says), then reads every accessor and loads the
// default, first, last and a past-the-end article. Bad input must end in a
// false answer or the input layer's error, never a crash or a leak.
#include <cstdint>
#include <string>

#include "entry_points.h"
#include "files/io/exceptions.h"
#include "title_input.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(title_open)(const std::uint8_t* data, std::size_t size) {
  TitleInput input(data, size);
  CTitle& title = *input.object;
  title.Open();
  title.GetFirstArticle();
  title.GetLastArticle();
  title.GetArticleCount();
  title.GetBandColor(0x3F);
  title.HasBookIndexEntries();
  title.GetFieldCount();
  title.GetInterlinearData(false);
  for (int i = 0; i < 12; ++i) title.GetMarkerCharacter(i);
  for (const std::uint32_t article : {0xFFFFFFFFu, 0u, 1u, static_cast<std::uint32_t>(title.GetLastArticle()), 0x7FFFFFFFu})
    title.LoadArticle(article, nullptr, nullptr, 0);
  title.LoadArticleByContext("intro", nullptr, nullptr);
  title.FindAnchor(0);
  title.ReleaseCurrentArticle();
  return 0;
}

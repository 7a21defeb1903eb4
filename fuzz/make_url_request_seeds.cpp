// Writes the starting corpus of fuzz_url_request into <folder>/url_request:
// the library's own URLs, the broken bags' and a few refusals. The first
// byte picks the form (see url_request_fuzzer.cpp): 0 qelres and 1 qelfile
// after the library's folder, 2 vtxtimg, 3 vshell, 4 a whole URL.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry_points.h"
#include "shell/urls/url_forms.h"
#include "support/files.h"
#include "support/url_library_writer.h"

int VESTAMAR_SEED_WRITER_MAIN(make_url_request_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_url_request_seeds <corpus folder>\n";
    return 2;
  }
  namespace test = vestamar::test;
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "url_request";
  const auto seed = [&](const std::string& name, char form, const std::string& rest) {
    test::writeFile(folder / name, std::string(1, form) + rest);
  };
  seed("container_entry", 0, "/Resources/Sample.qelhvr?cover.png");
  seed("bag_picture", 0, "/Resources/Sample.qelhvr?map.PNG");
  seed("hsg_picture", 0, "/Resources/Sample.qelhvr?Chart.hsg");
  seed("unknown_entry", 0, "/Resources/Sample.qelhvr?none");
  seed("climbing_out", 0, "/../../../etc/passwd?x");
  for (int kind = 0; kind < 4; ++kind) {
    const auto broken = static_cast<test::BrokenBag>(kind);
    seed("broken_bag_" + std::to_string(kind), 0,
         "/Resources/Broken" + std::to_string(kind) + ".qelhvr?" +
             web::percentEncode(test::brokenBagEntry(broken)));
  }
  seed("data_file_entry", 1, "/DataRoot/Company/Logo.qeldata?logo.png");
  seed("data_file_missing_entry", 1, "/DataRoot/Company/Logo.qeldata?none");
  seed("text_picture", 2, "John%203");
  seed("text_picture_cut", 2, "John%203//rest");
  seed("page", 3, "Reports/Test.html");
  seed("page_folder", 3, "Home%20Page/Home.html");
  seed("page_climbing_out", 3, "../Splash/Splash.png");
  seed("engine_form", 4, "qelres://SAMPLE:KJV/cover.png");
  seed("malformed_escape", 4, "vshell:///a%zz");
  return 0;
}

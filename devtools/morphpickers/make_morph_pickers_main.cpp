// Writes the morphology picker pages from the engine's scheme tables:
//   make_morph_pickers <data/Shell/Morphology>
#include <fstream>
#include <iostream>

#include "morphpickers/morph_picker_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_morph_pickers <pages folder>\n";
    return 2;
  }
  for (const vestamar::morphpickers::MorphPickerPage& page : vestamar::morphpickers::morphPickerPages()) {
    const std::string path = std::string(argv[1]) + "/" + page.fileName;
    std::ofstream out(path, std::ios::binary);
    out << page.text;
    if (!out.flush()) {
      std::cerr << "cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}

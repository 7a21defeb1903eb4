// Writes the compiled-in book-name records from the readable tables:
//   make_book_name_records <data/booknames/records> <src/refs/records/book_name_record_data.cpp>
#include <exception>
#include <fstream>
#include <iostream>

#include "support/book_name_record_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_book_name_records <records folder> <output .cpp>\n";
    return 2;
  }
  try {
    const std::string source = vestamar::test::bookNameRecordSource(vestamar::test::readBookNameRecordTables(argv[1]));
    std::ofstream out(argv[2], std::ios::binary);
    out << source;
    if (!out.flush()) {
      std::cerr << "cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}

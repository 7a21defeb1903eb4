// Reads arbitrary bytes (plain or "VZCS") as a search index file, letting the
// bytes themselves choose the next read: varints, strings, wide strings,
// ranges, varint arrays, seeks, and bit streams held whole or streamed from
// the file with fixed-width values, gamma and delta codes. Every failure must
// be an io::Exception or an assertion (util::RuntimeError); anything else is a
// crash for the fuzzer.
#include <cstdint>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/util/runtime_error.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/packed_bit_buffer.h"

namespace {

using SearchUtil::CIndexFile;
using SearchUtil::CPackedBitBuffer;
using SearchUtil::CStreamingPackedBitBuffer;

struct StreamSource {
  CIndexFile* file;
  std::uint32_t base;
};

std::uint32_t FillFromFile(std::uint8_t* window, std::uint32_t offset, std::uint32_t count, void* user) {
  auto* source = static_cast<StreamSource*>(user);
  source->file->Seek(static_cast<std::int32_t>(source->base + offset), 0);
  source->file->ReadBytes(window, count);
  return count;
}

// Reads up to `steps` items from the buffer, the kind chosen by `script`.
void ReadBits(CPackedBitBuffer& bits, std::uint32_t script, int steps) {
  for (int i = 0; i < steps; ++i, script = script * 2654435761u + 1) {
    std::uint32_t value = 0;
    switch (script % 5) {
      case 0: bits.Read(value, script >> 27); break;          // widths 0 to 31
      case 1: bits.Read(value, 32 + (script >> 31)); break;   // 32, or a refused 33
      case 2: SearchUtil::ReadGammaCode(bits); break;
      case 3: SearchUtil::ReadDeltaCode(bits); break;
      default: bits.ReadAt(script >> 8, value, 1 + (script >> 27));
    }
  }
}

void ReadOne(CIndexFile& f, std::uint32_t op) {
  std::uint32_t v = 0;
  unicode::ustring text;
  switch (op % 9) {
    case 0: f.ReadVarUInt(v); break;
    case 1: f.ReadString(text); break;
    case 2: f.ReadWideString(text); break;
    case 3: {
      SearchUtil::CArticleOffsetRange range;
      f.ReadRange(range);
      break;
    }
    case 4: {
      std::vector<std::uint32_t> values;
      f.ReadVarUIntArray(values);
      break;
    }
    case 5: f.ReadVarUInt(v); f.Seek(static_cast<std::int32_t>(v), static_cast<int>(op / 9 % 4)); break;
    case 6: f.ReadUInt32(v); break;
    case 7: {
      // A stream held whole: a varint byte count (bounded by the file), its bytes.
      f.ReadVarUInt(v);
      if (v > f.Length() - f.Tell() || v > (1u << 20)) return;
      CPackedBitBuffer bits(v);
      f.ReadBytes(bits.GetBuffer(), v);
      bits.SetBitLength(std::uint64_t{v} * 8);
      ReadBits(bits, op, 64);
      break;
    }
    default: {
      // A stream read from the file through a small window.
      std::uint32_t length = 0;
      f.ReadVarUInt(length);
      StreamSource source{&f, f.Tell()};
      CStreamingPackedBitBuffer bits(&FillFromFile, &source, length, 1 + op % 64);
      ReadBits(bits, op, 64);
      break;
    }
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(index_file)(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFF) return 0;
  input::MemFile<util::op::Noop> input(data, static_cast<io::offset_t>(size));
  try {
    CIndexFile f(input);
    f.Seek(4, 0);
    for (int step = 0; step < 2000 && f.Tell() < f.Length(); ++step) {
      std::uint32_t op = 0;
      f.ReadVarUInt(op);
      try {
        ReadOne(f, op);
      } catch (const util::RuntimeError&) {
        // A refused read: go on with what follows the op.
      }
    }
  } catch (const util::RuntimeError&) {
  }
  return 0;
}

// The clipboard writer's output: one contiguous block of bytes for the text
// and a second one in which notes are collected to be placed after it.
#pragma once

#include <cstddef>
#include <cstdint>

// How a block grows when an append passes its room. Doubling keeps a large
// copy linear; whole 1024-byte steps are kept for comparison in benchmarks.
enum class CopyGrowth { kDoubling, kSteps1024 };

// A growing block of bytes, 1024 bytes of room at first. When the room
// cannot be had, the failure is reported as the assertion "tmpPtr != 0"
// and std::bad_alloc is thrown; the block keeps what it held.
class CCopyBlock {
 public:
  static constexpr std::size_t kInitialBytes = 1024;

  explicit CCopyBlock(CopyGrowth growth = CopyGrowth::kDoubling);
  CCopyBlock(const CCopyBlock&) = delete;
  CCopyBlock& operator=(const CCopyBlock&) = delete;
  ~CCopyBlock();

  // Null once freed.
  const std::uint8_t* GetData() const { return data_; }
  std::uint64_t GetLength() const { return length_; }
  std::uint64_t GetCapacity() const { return capacity_; }
  bool Exists() const { return data_ != nullptr; }

  // Appends `count` bytes; 0 writes nothing. A freed block takes nothing.
  void Append(const void* bytes, std::size_t count);
  // Replaces the contents by `count` bytes.
  void Assign(const void* bytes, std::size_t count);
  // Frees the bytes; the block holds nothing from then on.
  void Free();

 private:
  void Reserve(std::size_t needed);

  std::uint8_t* data_ = nullptr;
  std::uint64_t length_ = 0;
  std::uint64_t capacity_ = 0;
  CopyGrowth growth_;
};

// The two blocks with the switch that sends writes to the note block, and
// the numbering of notes and note references.
class CCopyBuffer {
 public:
  explicit CCopyBuffer(CopyGrowth growth = CopyGrowth::kDoubling) : main_(growth), notes_(growth) {}

  CCopyBlock& GetMain() { return main_; }
  const CCopyBlock& GetMain() const { return main_; }
  CCopyBlock& GetNotes() { return notes_; }
  const CCopyBlock& GetNotes() const { return notes_; }

  // While set, and while the note block exists, writes go to the note block.
  bool GetToNotes() const { return toNotes_; }
  void SetToNotes(bool on) { toNotes_ = on; }

  // Appends to the main block or, as above, to the note block.
  void Write(const void* bytes, std::size_t count) {
    if (toNotes_ && notes_.Exists()) {
      notes_.Append(bytes, count);
    } else {
      main_.Append(bytes, count);
    }
  }

  // Notes whose bodies were written, and note references written: the next
  // new one takes the count plus one.
  std::int32_t m_nNoteCount = 0;
  std::int32_t m_nReferenceCount = 0;

 private:
  CCopyBlock main_;
  CCopyBlock notes_;
  bool toNotes_ = false;
};

#pragma once
// The browser's pipe carries JSON messages each ended by a NUL byte. This
// turns a byte stream, in whatever pieces it arrives, back into messages.

#include <cstddef>
#include <string>
#include <vector>

class NulMessageSplitter {
 public:
  // Takes the next bytes; appends each message they complete. False when a
  // message grows past the limit (the stream is then taken as broken).
  bool Add(const char* bytes, size_t size, std::vector<std::string>& messages);

  // Bytes of an unfinished message held.
  size_t pending() const { return partial_.size(); }

 private:
  std::string partial_;
};

// The largest message taken; a larger one means a broken stream.
inline constexpr size_t kMaxPipeMessageBytes = 512u * 1024 * 1024;

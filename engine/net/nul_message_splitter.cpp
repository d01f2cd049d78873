/*
 * Splits a byte stream on NUL bytes, keeping an unfinished message in partial_ across calls until
 * its terminator arrives.
 */
#include "engine/net/nul_message_splitter.h"

#include <cstring>

bool NulMessageSplitter::Add(const char* bytes, size_t size, std::vector<std::string>& messages) {
  while (size > 0) {
    const char* end = static_cast<const char*>(std::memchr(bytes, '\0', size));
    const size_t take = end ? static_cast<size_t>(end - bytes) : size;
    // The limit counts held and new bytes together, so a stream that never sends a NUL fails once
    // partial_ would pass it.
    if (partial_.size() + take > kMaxPipeMessageBytes) return false;
    if (!end) {
      partial_.append(bytes, take);
      return true;
    }
    if (partial_.empty()) {
      messages.emplace_back(bytes, take);
    } else {
      partial_.append(bytes, take);
      messages.push_back(std::move(partial_));
      partial_.clear();
    }
    bytes += take + 1;
    size -= take + 1;
  }
  return true;
}

// The browser's pipe: NUL-terminated messages, arriving in arbitrary pieces.

#include "engine/net/nul_message_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct SplitCase {
  std::vector<std::string> pieces;   // as they arrive
  std::vector<std::string> messages;  // what comes out
  size_t pending;                     // bytes of an unfinished message left
};

const SplitCase kCases[] = {
    {{"{\"id\":1}\0"s}, {"{\"id\":1}"}, 0},                    // one whole message
    {{"{\"id\":1}\0{\"id\":2}\0"s}, {"{\"id\":1}", "{\"id\":2}"}, 0},  // two in one piece
    {{"{\"id\"", ":3}\0{\"a\""s, ":1}\0"s}, {"{\"id\":3}", "{\"a\":1}"}, 0},  // split anywhere
    {{"{\"id\":4}\0{\"par"s}, {"{\"id\":4}"}, 5},              // the rest waits for its end
    {{"\0"s}, {""}, 0},                                        // an empty message is still one
    {{"\xE4\xB8", "\xAD\0"s}, {"\xE4\xB8\xAD"}, 0},            // UTF-8 split mid-character
};

TEST(NulMessageSplitter, TurnsPiecesBackIntoMessages) {
  for (const SplitCase& c : kCases) {
    NulMessageSplitter splitter;
    std::vector<std::string> messages;
    for (const std::string& piece : c.pieces) ASSERT_TRUE(splitter.Add(piece.data(), piece.size(), messages));
    EXPECT_EQ(messages, c.messages) << c.pieces[0];
    EXPECT_EQ(splitter.pending(), c.pending) << c.pieces[0];
  }
}

}  // namespace

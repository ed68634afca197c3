/*
 * Writes raw terminal bytes into a pipe and checks which key words TerminalKeyboard makes of them.
 * Time comes from a virtual clock, so the pause that settles a lone escape byte is reached by
 * advancing the clock, not by sleeping.
 */
#include "platform/terminal_keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace ws {
namespace {

// Standard input as a pipe that the test writes into.
class TerminalKeyboardTest : public ::testing::Test {
 protected:
  TerminalKeyboardTest() {
    EXPECT_EQ(pipe2(fds_, O_CLOEXEC), 0);
    keyboard_.emplace(fds_[0], clock, -1);
  }
  ~TerminalKeyboardTest() override {
    // The keyboard works on the read end, so it is destroyed before that descriptor is closed.
    keyboard_.reset();
    close(fds_[0]);
    if (fds_[1] >= 0)
      close(fds_[1]);
  }
  void Type(std::string_view bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void EndInput() {
    close(fds_[1]);
    // Marks the descriptor as closed so that the destructor does not close the same number twice.
    fds_[1] = -1;
  }
  std::vector<KeyWord> Drain() {
    std::vector<KeyWord> keys;
    while (auto key = keyboard_->Poll())
      keys.push_back(*key);
    return keys;
  }

  VirtualClock clock;
  std::optional<TerminalKeyboard> keyboard_;

 private:
  int fds_[2] = {-1, -1};
};

TEST_F(TerminalKeyboardTest, BytesBecomeKeysAndSequencesExtendedKeys) {
  Type("Qq\x1b[21;3~\r");
  // The escape sequence is F10 with the Alt modifier and arrives as a single extended key:
  // character 0, scan code 0x71.
  EXPECT_EQ(Drain(), (std::vector<KeyWord>{{'Q', 0}, {'q', 0}, {0, 0x71}, {13, 0}}));
  EXPECT_FALSE(keyboard_->Ended());
}

TEST_F(TerminalKeyboardTest, LoneEscapeIsTheEscKeyOnceNothingFollowsForAWhile) {
  Type("\x1b");
  EXPECT_EQ(Drain(), std::vector<KeyWord>{});  // it may still begin a sequence
  clock.Advance(TerminalKeyboard::kSequenceQuietUs);
  EXPECT_EQ(Drain(), (std::vector<KeyWord>{{27, 0}}));
}

TEST_F(TerminalKeyboardTest, EndOfInputEndsAnOpenSequenceAndTheInput) {
  Type("a\x1b");
  EndInput();
  // The clock has not moved: end of input settles the pending escape without the quiet time.
  EXPECT_EQ(Drain(), (std::vector<KeyWord>{{'a', 0}, {27, 0}}));
  EXPECT_TRUE(keyboard_->Ended());
  EXPECT_EQ(Drain(), std::vector<KeyWord>{});
}

}  // namespace
}  // namespace ws

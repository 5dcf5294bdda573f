/*
 * Exercises a bounded text held as UTF-8: appending takes all or nothing, dropping removes one
 * whole character, and wiping zeroes the storage.
 */
#include "platform/secret_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quelt {
namespace {

TEST(SecretText, TakesWhatFitsAndDropsWholeCharacters) {
  SecretText text("s\xC3\xA9");
  EXPECT_TRUE(text.Append("\xE2\x82\xAC"));  // a three-byte character
  EXPECT_EQ(text.View(), "s\xC3\xA9\xE2\x82\xAC");
  text.DropLastCharacter();
  EXPECT_EQ(text.View(), "s\xC3\xA9");
  text.DropLastCharacter();
  EXPECT_EQ(std::string(text.CString()), "s");
  text.DropLastCharacter();
  text.DropLastCharacter();  // nothing left to drop
  EXPECT_TRUE(text.Empty());

  // The text is empty again here, so this leaves exactly one byte free: two bytes are refused,
  // then one fits.
  EXPECT_TRUE(text.Append(std::string(SecretText::kCapacity - 1, 'a')));
  EXPECT_FALSE(text.Append("bc"));  // would not fit: nothing of it is taken
  EXPECT_TRUE(text.Append("b"));
  EXPECT_EQ(text.View().size(), SecretText::kCapacity);
  EXPECT_EQ(text.View().back(), 'b');
}

TEST(SecretText, AWipeLeavesNothingOfTheText) {
  SecretText text("Secret-42");
  // Taken before the wipe, so the loop reads the old storage itself, including the terminator's
  // place at index kCapacity.
  const char* buffer = text.CString();
  text.Wipe();
  EXPECT_TRUE(text.Empty());
  for (std::size_t i = 0; i <= SecretText::kCapacity; ++i) EXPECT_EQ(buffer[i], '\0') << i;
}

}  // namespace
}  // namespace quelt

/*
 * Pins the digests that the hash must give for known texts, and shows that UTF-8 input is turned
 * into one byte per character before it is hashed.
 */
#include "dravik/utilities/Encryption.h"
#include <gtest/gtest.h>

using dravik::utilities::Encryption;

namespace {

TEST(Encryption, Sha256GivesLowerCaseHex) {
    struct Case {
        const char* name;
        std::string in, digest;
    };
    // The 56 letters of the two-block case leave no room in a 64-byte block for the padding byte
    // and the 8-byte length, so a second block is hashed.
    const std::vector<Case> cases{
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // One byte per character in ISO-8859-1: "é" is the single byte 0xE9.
        {"latin-1 character", "caf\xC3\xA9", "dafd66c0b98965e688be1fc12942c09f0350e6be0685017c3f234e97d0adc92e"},
        {"latin-1 alone", "\xC3\xA9", "de2e331d891ae267a7009cb45b4e8830f170e0c937288ea2731a1941c7a53b0d"},
    };
    for (const auto& c : cases) EXPECT_EQ(Encryption::sha256(c.in), c.digest) << c.name;
}

TEST(Encryption, CharactersOutsideLatin1CountAsQuestionMarks) {
    const std::string question = Encryption::sha256("?");
    EXPECT_EQ(Encryption::sha256("\xE2\x82\xAC"), question);     // the euro sign
    // Four bytes of UTF-8 count as one question mark, not one for each byte.
    EXPECT_EQ(Encryption::sha256("\xF0\x9F\x98\x80"), question); // an emoji
    EXPECT_EQ(Encryption::sha256("\xFF"), question);             // a byte that is not UTF-8
    EXPECT_EQ(Encryption::sha256("\xC3"), question);             // a cut sequence
    EXPECT_NE(Encryption::sha256("\xC3\xA9"), question);
}

} // namespace

/*
 * Runs bytesasutf8 over a table of names: text whose characters are really the bytes of valid
 * UTF-8 must come back as that UTF-8, and other text must come back unchanged.
 */
#include "droppedname.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
    const char* delivered;
    const char* taken;
    const char* why;
};

TEST(DroppedName, BytesDeliveredAsCharactersAreReadAsUtf8)
{
    // In the third row é, whose UTF-8 is c3 a9, arrives as the two characters U+00C3 and U+00A9,
    // themselves encoded c3 83 c2 a9; taking each character as one byte gives c3 a9 again. From
    // the real Latin letters on, each row expects its input back.
    const NameCase cases[] = {
        {"/tmp/robot.png", "/tmp/robot.png", "ASCII stays"},
        {"", "", "nothing"},
        {"/tmp/\xc3\x83\xc2\xa9l\xc3\x83\xc2\xa8ve.png", "/tmp/\xc3\xa9l\xc3\xa8ve.png",
         "\"élève\" as tkdnd delivers it"},
        {"\xc3\xa3\xc2\x83\xc2\xad.png", "\xe3\x83\xad.png", "CJK"},
        {"\xc3\xb0\xc2\x9f\xc2\x99\xc2\x82.png", "\xf0\x9f\x99\x82.png", "beyond U+FFFF"},
        {"\xc3\xa9l\xc3\xa8ve.png", "\xc3\xa9l\xc3\xa8ve.png",
         "real Latin letters: their bytes are no UTF-8"},
        {"\xc3\x83.png", "\xc3\x83.png", "a lead byte without its continuation"},
        {"\xe3\x83\xad \xc3\x83\xc2\xa9", "\xe3\x83\xad \xc3\x83\xc2\xa9",
         "a character beyond U+00FF: not bytes"},
        {"\xc3\x80\xc2\xaf", "\xc3\x80\xc2\xaf", "an overlong \"/\""},
        {"\xc3\xad\xc2\xa0\xc2\xbd", "\xc3\xad\xc2\xa0\xc2\xbd", "a surrogate"},
        {"\xc3\xb4\xc2\x90\xc2\x80\xc2\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80", "beyond U+10FFFF"},
        {"\xc3\xa3\xc2\x83", "\xc3\xa3\xc2\x83", "a sequence cut short"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(cubrelwengui::bytesasutf8(c.delivered), c.taken) << c.why;
}

} // namespace

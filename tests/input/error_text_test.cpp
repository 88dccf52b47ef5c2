#include "input/input_error.h"

#include <gtest/gtest.h>

#include <string>

namespace fission {
namespace {

struct Printable_Case {
    std::string text;
    std::string shown;
};

TEST(Printable, EscapesWhatWouldBreakAOneLineMessage) {
    const Printable_Case cases[] = {
        {"U-235", "U-235"},
        {"", ""},
        {"a\nb", "a\\nb"},
        {"a\r\n", "a\\r\\n"},
        {"\t", "\\t"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1b[31m", "\\x1B[31m"},
        {"\x7f", "\\x7F"},
        {"\xc3\xa9", "\\xC3\\xA9"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\data", "C:\\\\data"},
    };
    for (const Printable_Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
}

TEST(Printable, CutsLongTextAtTheLimit) {
    EXPECT_EQ(Printable("abcdef", 6), "abcdef");
    EXPECT_EQ(Printable("abcdef", 3), "abc...");
    EXPECT_EQ(Printable("\n\n\n", 2), "\\n\\n...");
    const std::string long_text(1000, 'x');
    EXPECT_EQ(Quoted(long_text), '"' + Printable(long_text) + '"');
    EXPECT_LT(Printable(long_text).size(), long_text.size());
}

TEST(Quoted, WrapsTheEscapedText) {
    EXPECT_EQ(Quoted("muon"), "\"muon\"");
    EXPECT_EQ(Quoted("5\n"), "\"5\\n\"");
}

}  // namespace
}  // namespace fission

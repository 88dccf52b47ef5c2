#include "input/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "input/input_error.h"
#include "tests/input/error_message.h"

namespace fission {
namespace {

struct Integer_Case {
    const char* text;
    int32_t value;
};

TEST(ParseInteger, ReadsDecimalIntegersWithAnOptionalSign) {
    const Integer_Case cases[] = {
        {"0", 0},
        {"-0", 0},
        {"+7", 7},
        {"007", 7},
        {"92", 92},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
    };
    for (const Integer_Case& c : cases) EXPECT_EQ(Parse_Integer(c.text, "Z"), c.value) << c.text;
}

TEST(ParseInteger, RefusesAnythingButTheWholeTextAsAnInteger) {
    const std::string cases[] = {"",    "+",    "-",   "1.5", "1e3", "1.", " 5",    "5 ",
                                 "5\n", "0x10", "abc", "+-5", "--5", "5-", "1_000", std::string("5\0", 2)};
    for (const std::string& text : cases)
        EXPECT_EQ(Error_Of([&] { Parse_Integer(text, "Z"); }), "Z is not an integer: " + Quoted(text)) << text;
}

TEST(ParseInteger, RefusesIntegersBeyond32Bits) {
    for (const char* text : {"2147483648", "-2147483649", "99999999999999999999999"})
        EXPECT_EQ(Error_Of([&] { Parse_Integer(text, "Z"); }), "Z is out of range: " + Quoted(text)) << text;
}

TEST(ParseInteger, MessageEscapesTheEchoedText) {
    EXPECT_EQ(Error_Of([] { Parse_Integer("5\n", "A"); }), "A is not an integer: \"5\\n\"");
}

struct Real_Case {
    const char* text;
    double value;
};

TEST(ParseReal, ReadsDecimalReals) {
    const Real_Case cases[] = {
        {"0.0253", 0.0253},
        {"-2.5", -2.5},
        {"+2.5", 2.5},
        {"6", 6.0},
        {"1.", 1.0},
        {".5", 0.5},
        {"1E3", 1000.0},
        {"1e+3", 1000.0},
        {"25e-1", 2.5},
        {"-2147483648", -2147483648.0},
        {"1e-38", 1e-38},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"0e99999999999999999999", 0.0},
        {"0.000000000000000000000000000000000000000000000000000000000000000000000000001e75", 1.0},
    };
    for (const Real_Case& c : cases) EXPECT_EQ(Parse_Real(c.text, "energy"), c.value) << c.text;
}

TEST(ParseReal, UnderflowReadsAsZeroOfItsSign) {
    for (const char* text : {"1e-400", "2e-324", "1e-99999999999999999999", "-1e-400", "-0"}) {
        const double value = Parse_Real(text, "energy");
        EXPECT_EQ(value, 0.0) << text;
        EXPECT_EQ(std::signbit(value), text[0] == '-') << text;
    }
}

TEST(ParseReal, RefusesWhatIsNotADecimalNumber) {
    const char* cases[] = {"",         "+",    "-",    ".",   "+.",    "e5",   ".e5", "1e",   "1e+", "1e-",
                           "1e5.5",    "1.5.", "1..5", "1,5", "0x1p3", "0x10", "inf", "-inf", "nan", "NaN",
                           "infinity", " 5",   "5 ",   "5\n", "\t5",   "1 e5", "++1", "1d5",  "5MeV"};
    for (const char* text : cases)
        EXPECT_EQ(Error_Of([&] { Parse_Real(text, "energy"); }), std::string("energy is not a number: ") + Quoted(text))
            << text;
}

TEST(ParseReal, RefusesOverflow) {
    for (const char* text : {"1e999", "-1e999", "1.8e308", "1e99999999999999999999", "179769313486231580793729e285"})
        EXPECT_EQ(Error_Of([&] { Parse_Real(text, "energy"); }), std::string("energy is out of range: ") + Quoted(text))
            << text;
}

TEST(ParseFloat32, RoundsTheDecimalOnceToFloat) {
    EXPECT_EQ(Parse_Float32("0.1", "E"), 0.1f);
    EXPECT_EQ(Parse_Float32("6.0", "E"), 6.0f);
    // 1 + 2^-24 + 2^-60: via double it becomes the midpoint 1 + 2^-24, which
    // rounds to even (1); rounded once it goes up to the next float.
    EXPECT_EQ(Parse_Float32("1.000000059604644776257986737988403547205962240695953369140625", "E"),
              std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(Parse_Float32("3.4028235e38", "E"), std::numeric_limits<float>::max());
    EXPECT_EQ(Parse_Float32("1e-45", "E"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(Parse_Float32("1e-46", "E"), 0.0f);
    EXPECT_TRUE(std::signbit(Parse_Float32("-1e-46", "E")));
}

TEST(ParseFloat32, RefusesRealsBeyondTheFloatRange) {
    for (const char* text : {"3.5e38", "-1e39", "1e300"})
        EXPECT_EQ(Error_Of([&] { Parse_Float32(text, "E"); }), std::string("E is out of range: ") + Quoted(text))
            << text;
    EXPECT_EQ(Error_Of([] { Parse_Float32("nan", "E"); }), "E is not a number: \"nan\"");
}

}  // namespace
}  // namespace fission

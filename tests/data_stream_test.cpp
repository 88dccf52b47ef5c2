// The readers of the data stream give, for every item, what the C library
// gives: strtod rounded to float for Read_Float, strtol cut to 32 bits for
// Read_Int, whichever of their own paths (plain decimals, std::from_chars,
// the C functions) reads the item.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "data/data_stream.h"
#include "numeric/float32.h"

namespace {

float C_Float(const std::string& item) { return static_cast<float>(std::strtod(item.c_str(), nullptr)); }
int32_t C_Int(const std::string& item) { return static_cast<int32_t>(std::strtol(item.c_str(), nullptr, 10)); }

// Reads every item as a float and as an integer and compares with the C library.
void Expect_C_Library_Readings(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += item + " ";
    DataStream floats, ints;
    Make_Data_Stream(floats, text, "", "");
    Make_Data_Stream(ints, text, "", "");
    for (const std::string& item : items) {
        EXPECT_EQ(float_bits(Read_Float(floats)), float_bits(C_Float(item))) << item;
        EXPECT_EQ(Read_Int(ints), C_Int(item)) << item;
    }
}

TEST(DataStreamReading, PlainDecimalsAsTheCLibraryReadsThem) {
    // The tables' form: a sign, up to 15 digits, a decimal point anywhere.
    std::mt19937_64 random(6);
    std::uniform_int_distribution<int> digit(0, 9), length(1, 15), coin(0, 1);
    std::vector<std::string> items;
    for (int i = 0; i < 200000; ++i) {
        std::string item = coin(random) ? "-" : "";
        const int n = length(random);
        std::string digits;
        for (int k = 0; k < n; ++k) digits += static_cast<char>('0' + digit(random));
        const int point = std::uniform_int_distribution<int>(0, n)(random);
        if (point < n) digits.insert(static_cast<std::size_t>(point), ".");
        items.push_back(item + digits);
    }
    Expect_C_Library_Readings(items);
}

TEST(DataStreamReading, OtherFormsAsTheCLibraryReadsThem) {
    // Exponents, 16 and more digits, signs and forms that only strtod and
    // strtol read, values beyond the range of double and of 32 bits,
    // halfway cases, texts with trailing characters, no number at all.
    Expect_C_Library_Readings({"4e-08", "9e-08", "1E5", "-2.5e+3", "1.00000005960464477539062500000000001",
                               "-75.48999999999999", "12345678901234567", "0.1000000000000000055511151231257827",
                               "+5", "+-5", "-+5", "0x1p3", "-0x10", "0X1A", "1e400", "-1e400", "1e-400", "inf",
                               "-inf", "nan", "-0", "0", ".5", "5.", "-.5", ".", "-", "1.5abc", "12.5e", "1e",
                               "2147483648", "-2147483649", "99999999999999999999", "1..2", "--1", "00012",
                               "16777217", "0.0000001192092896", "3.4028235e38", "3.4028236e38"});
}

}  // namespace

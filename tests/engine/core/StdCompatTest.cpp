#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "engine/core/StdCompat.h"

// The browser build's number conversions stand in for the standard ones, so they must write and
// read exactly what this library's do.

namespace charconv = quartet::engine::charconv;

namespace {

template <class F>
std::string standardShortest(F value) {
    char text[128];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

template <class F>
std::string fillInShortest(F value) {
    char text[128];
    const auto written = charconv::shortest(text, text + sizeof text, value);
    EXPECT_EQ(written.ec, std::errc{});
    return {text, written.ptr};
}

template <class F>
std::vector<F> sampleValues() {
    std::vector<F> values;
    for (float value :
         {0.0f, -0.0f, 0.1f,  0.3f,  1.0f,  1.5f,     16.25f,  100.0f,  1e6f,  123456789.0f, 1e-7f, 3.4028235e38f, 1.17549435e-38f,
          0.6f, 1.2f,  2.32f, 4.14f, 0.02f, 1.0f / 3, 1080.0f, 1920.0f, 0.55f, 7.5e-45f})
        values.push_back(value);
    std::mt19937 generator(7);
    std::uniform_real_distribution<F> spread(-1000, 1000);
    for (int i = 0; i < 500; ++i) values.push_back(spread(generator));
    std::uniform_int_distribution<int> exponent(-40, 38);
    for (int i = 0; i < 500; ++i) values.push_back(static_cast<F>(spread(generator) * std::pow(10.0, exponent(generator))));
    return values;
}

}  // namespace

TEST(StdCompat, ShortestTextIsTheStandardOneForFloatsAndDoubles) {
    for (float value : sampleValues<float>()) EXPECT_EQ(fillInShortest(value), standardShortest(value)) << value;
    for (double value : sampleValues<double>()) EXPECT_EQ(fillInShortest(value), standardShortest(value)) << value;
    for (double value : {1e21, 5e-324, 1e100, 123.456, 0.1, 1.7976931348623157e308})
        EXPECT_EQ(fillInShortest(value), standardShortest(value)) << value;
}

TEST(StdCompat, FormattedTextIsTheStandardOne) {
    struct Case {
        double value;
        std::chars_format format;
        int precision;
    };
    const Case cases[] = {{1.4000001, std::chars_format::general, 7},    {2.0, std::chars_format::general, 7},
                          {1e-5, std::chars_format::general, 3},         {1234.5678, std::chars_format::fixed, 2},
                          {1234.5678, std::chars_format::scientific, 3}, {-1.5, std::chars_format::hex, 2}};
    for (const Case& c : cases) {
        char standard[64], fillIn[64];
        const auto expected = std::to_chars(standard, standard + sizeof standard, c.value, c.format, c.precision);
        const auto written = charconv::withFormat(fillIn, fillIn + sizeof fillIn, c.value, c.format, c.precision);
        EXPECT_EQ(std::string(fillIn, written.ptr), std::string(standard, expected.ptr)) << c.value;
    }
    char small[3];
    EXPECT_EQ(charconv::shortest(small, small + sizeof small, 123.25f).ec, std::errc::value_too_large);
}

TEST(StdCompat, ReadingStopsAndFailsWhereTheStandardOneDoes) {
    for (const std::string text :
         {"1.5", "-0.25e3", "3.4028235e38", " 1", "+1", "0x10", "-0x1p3", "abc", "", "1e", "2.5xyz", "1e999", "inf", "-nan", ".5", "5."}) {
        float expected = 7, read = 7;
        const auto standard = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto fillIn = charconv::parse(text.data(), text.data() + text.size(), read);
        EXPECT_EQ(fillIn.ec, standard.ec) << text;
        EXPECT_EQ(fillIn.ptr - text.data(), standard.ptr - text.data()) << text;
        if (standard.ec != std::errc{}) {
            EXPECT_EQ(read, 7) << text << ": a failed read leaves the value alone";
        } else if (!std::isnan(expected)) {
            EXPECT_EQ(read, expected) << text;
        }
    }
}

#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace quartet::engine {
namespace {

// Serves both as a nested record and as an array element, so that error paths such as Point.y and
// Points[2].x can be tested. One member is an integer and the other a float, because the two
// follow different number rules.
struct Point {
    int x = 0;
    float y = 0;

    static constexpr auto jsonFields() { return std::tuple{field("x", &Point::x), field("y", &Point::y)}; }
    // Compares member by member, which lets a whole record be checked with a single EXPECT_EQ. A
    // member added later is compared without further work.
    bool operator==(const Point&) const = default;
};

// Names differ in case from the members on purpose, as the catalogue's "SongIconURL" does.
struct Sample {
    int count = 0;
    float ratio = 0;
    bool flag = false;
    std::string label;
    Point point;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<Point> points;
    // A std::vector<bool> packs its elements and hands out proxies instead of bool references, so
    // code that fills an element through a reference does not work for it. That makes it a case
    // apart from the other arrays.
    std::vector<bool> flags;
    // Arrays inside arrays: an inner row may be empty, and an error has to name both indexes, as
    // in Grid[1][1].
    std::vector<std::vector<int>> grid;

    static constexpr auto jsonFields() {
        return std::tuple{field("Count", &Sample::count), field("Ratio", &Sample::ratio),   field("Flag", &Sample::flag),
                          field("Label", &Sample::label), field("Point", &Sample::point),   field("Numbers", &Sample::numbers),
                          field("Words", &Sample::words), field("Points", &Sample::points), field("Flags", &Sample::flags),
                          field("Grid", &Sample::grid)};
    }
    bool operator==(const Sample&) const = default;
};

Sample fullSample() {
    return Sample{-7, 0.1f, true, "text", {3, -2.5f}, {1, 2, 3}, {"a", ""}, {{1, 1.5f}, {2, 0}}, {true, false}, {{1}, {}, {2, 3}}};
}

// A default Sample with a few fields changed.
template <class Change>
Sample sampleWith(Change change) {
    Sample sample;
    change(sample);
    return sample;
}

constexpr const char* FULL_SAMPLE_JSON =
    R"({"Count":-7,"Ratio":0.1,"Flag":true,"Label":"text","Point":{"x":3,"y":-2.5},"Numbers":[1,2,3],)"
    R"("Words":["a",""],"Points":[{"x":1,"y":1.5},{"x":2,"y":0}],"Flags":[true,false],"Grid":[[1],[],[2,3]]})";

TEST(JsonRecordTest, WritesEveryFieldCompactlyInDeclarationOrder) {
    EXPECT_EQ(writeJson(fullSample()), FULL_SAMPLE_JSON);
    EXPECT_EQ(writeJson(Sample{}), R"({"Count":0,"Ratio":0,"Flag":false,"Label":"","Point":{"x":0,"y":0},"Numbers":[],"Words":[],)"
                                   R"("Points":[],"Flags":[],"Grid":[]})");
}

// A case's test name: its description with every character but letters and digits as '_'.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& testInfo) {
    // GoogleTest accepts only letters, digits and underscores in these names and needs them to be
    // unique within a suite. "UTF 8 as it is" becomes UTF_8_as_it_is; two descriptions that differ
    // only in punctuation would collide.
    std::string name = testInfo.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

struct ReadCase {
    const char* what;
    const char* json;
    Sample expected;
};

// GoogleTest finds this function by the argument's type and uses it to show the parameter; without
// it, the output would be a dump of the struct's bytes.
void PrintTo(const ReadCase& readCase, std::ostream* out) { *out << readCase.what; }

class JsonReadRules : public testing::TestWithParam<ReadCase> {};

TEST_P(JsonReadRules, ReadsTheExpectedRecord) {
    Result<Sample> read = readJson<Sample>(GetParam().json);
    // An assertion that ends the test, since the next line dereferences the result and there is a
    // record only when reading succeeded.
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(*read, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    JsonRecordTest, JsonReadRules,
    testing::Values(ReadCase{"every type", FULL_SAMPLE_JSON, fullSample()},
                    ReadCase{"any key order",
                             R"({"Grid":[[1],[],[2,3]],"Flags":[true,false],"Points":[{"y":1.5,"x":1},{"x":2,"y":0}],)"
                             R"("Words":["a",""],"Numbers":[1,2,3],"Point":{"y":-2.5,"x":3},"Label":"text","Flag":true,)"
                             R"("Ratio":0.1,"Count":-7})",
                             fullSample()},
                    ReadCase{"names match case-sensitively", R"({"count":5,"COUNT":6,"Count":7,"label":"no"})",
                             sampleWith([](Sample& s) { s.count = 7; })},
                    ReadCase{"unknown keys of any shape are ignored",
                             R"({"Extra":{"Count":9,"deep":[1,{"x":"a"}]},"Count":2,"more":[null,"s"],"Point":{"z":true,"x":4}})",
                             sampleWith([](Sample& s) {
                                 s.count = 2;
                                 s.point = {4, 0};
                             })},
                    ReadCase{"missing keys read as zero or empty", R"({})", Sample{}},
                    ReadCase{"null reads as zero or empty",
                             R"({"Count":null,"Ratio":null,"Flag":null,"Label":null,"Point":null,"Numbers":null,)"
                             R"("Words":[null,"w"],"Points":[null],"Flags":[null,true],"Grid":[null,[null]]})",
                             sampleWith([](Sample& s) {
                                 s.words = {"", "w"};
                                 s.points = {{}};
                                 s.flags = {false, true};
                                 s.grid = {{}, {0}};
                             })},
                    ReadCase{"a float takes integers and exponents", R"({"Ratio":3,"Point":{"y":-2.5e-3}})", sampleWith([](Sample& s) {
                                 s.ratio = 3;
                                 s.point = {0, -2.5e-3f};
                             })},
                    ReadCase{"integers at the 32-bit limits", R"({"Count":-2147483648,"Numbers":[2147483647]})", sampleWith([](Sample& s) {
                                 s.count = std::numeric_limits<int>::min();
                                 s.numbers = {std::numeric_limits<int>::max()};
                             })},
                    ReadCase{"a repeated key starts over", R"({"Point":{"x":1,"y":2},"Point":{"y":5},"Numbers":[1,2],"Numbers":[3]})",
                             sampleWith([](Sample& s) {
                                 s.point = {0, 5};
                                 s.numbers = {3};
                             })}),
    caseName<ReadCase>);

// Keys are compared a word at a time: names ending at, or running past, the 8th and 16th byte,
// each followed by keys that differ from it in one byte only.
struct LongNames {
    int eight = 0, nine = 0, sixteen = 0, longer = 0;

    static constexpr auto jsonFields() {
        return std::tuple{field("EightChr", &LongNames::eight), field("NineChars", &LongNames::nine),
                          field("SixteenCharsLong", &LongNames::sixteen), field("EighteenCharsLong!", &LongNames::longer)};
    }
    bool operator==(const LongNames&) const = default;
};

TEST(JsonRecordTest, KeysMatchOnlyWhenEveryByteMatches) {
    const Result<LongNames> read = readJson<LongNames>(
        R"({"EightChr":2,"NineChars":5,"SixteenCharsLong":7,"EighteenCharsLong!":10,"EightChX":1,"EightCh":3,)"
        R"("NineCharX":4,"SixteenCharsLonX":6,"SixteenCharsLong ":8,"EighteenCharsLong?":9,"XighteenCharsLong!":11})");
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(*read, (LongNames{2, 5, 7, 10}));
}

struct ErrorCase {
    const char* what;
    const char* json;
    const char* message;
};

void PrintTo(const ErrorCase& errorCase, std::ostream* out) { *out << errorCase.what; }

class JsonReadErrors : public testing::TestWithParam<ErrorCase> {};

// Compares the complete message, so any change of wording in the reader has to be made in the
// table below as well.
TEST_P(JsonReadErrors, NameWhatIsWrongAndWhere) {
    Result<Sample> read = readJson<Sample>(GetParam().json);
    ASSERT_FALSE(read.ok()) << GetParam().json;
    EXPECT_EQ(read.error().message, GetParam().message) << GetParam().json;
}

INSTANTIATE_TEST_SUITE_P(
    JsonRecordTest, JsonReadErrors,
    testing::Values(
        ErrorCase{"integer as a string", R"({"Count":"5"})", "Count: expected an integer, found a string"},
        ErrorCase{"integer with a fraction", R"({"Count":1.5})", "Count: expected an integer, found a number with a fraction or exponent"},
        ErrorCase{"integer with an exponent", R"({"Count":1e2})", "Count: expected an integer, found a number with a fraction or exponent"},
        ErrorCase{"integer above 32 bits", R"({"Count":2147483648})", "Count: 2147483648 does not fit a 32-bit integer"},
        ErrorCase{"integer below 32 bits", R"({"Count":-2147483649})", "Count: -2147483649 does not fit a 32-bit integer"},
        ErrorCase{"largest 64 bit integer", R"({"Count":18446744073709551615})",
                  "Count: 18446744073709551615 does not fit a 32-bit integer"},
        ErrorCase{"float as a string", R"({"Ratio":"0.5"})", "Ratio: expected a number, found a string"},
        ErrorCase{"float out of range", R"({"Ratio":1e39})", "Ratio: 1e+39 does not fit a 32-bit float"},
        ErrorCase{"boolean as an integer", R"({"Flag":1})", "Flag: expected a boolean, found an integer"},
        ErrorCase{"string as an object", R"({"Label":{}})", "Label: expected a string, found an object"},
        ErrorCase{"object as an array", R"({"Point":[]})", "Point: expected an object, found an array"},
        ErrorCase{"field of a nested object", R"({"Point":{"y":false}})", "Point.y: expected a number, found a boolean"},
        ErrorCase{"array as an object", R"({"Numbers":{"0":1}})", "Numbers: expected an array, found an object"},
        ErrorCase{"element of an array", R"({"Words":["a",7]})", "Words[1]: expected a string, found an integer"},
        ErrorCase{"field of an array element", R"({"Points":[{"x":1},{"x":2},{"y":1,"x":"3"}]})",
                  "Points[2].x: expected an integer, found a string"},
        ErrorCase{"element of a nested array", R"({"Grid":[[1],[2,true]]})", "Grid[1][1]: expected an integer, found a boolean"},
        ErrorCase{"root as an array", R"([1,2])", "the root: expected an object, found an array"},
        ErrorCase{"root as null", R"(null)", "the root: expected an object, found null"},
        ErrorCase{"empty text", "", "not JSON: the text is empty"},
        ErrorCase{"a bare word", "hello", "not JSON: misplaced or missing commas, colons, quotes, braces or brackets"},
        ErrorCase{"text after the end", R"({"Count":1}})", "not JSON: misplaced or missing commas, colons, quotes, braces or brackets"},
        ErrorCase{"misspelt word", R"({"Count":tru})", "not JSON: a word other than true, false or null"},
        ErrorCase{"leading zero", R"({"Count":01})", "not JSON: a number is malformed or out of range"},
        ErrorCase{"invalid UTF 8", "{\"Label\":\"\xC3\x28\"}", "not JSON: the text is not valid UTF-8"},
        ErrorCase{"end inside a character", "{\"Label\":\"\xE6\x97", "the text ends before the JSON is complete"},
        ErrorCase{"end after a value", R"({"Count":1)", "the text ends before the JSON is complete"},
        ErrorCase{"end inside a string", R"({"Label":"a \"quoted)", "the text ends before the JSON is complete"},
        ErrorCase{"end inside an array", R"({"Points":[{"x":1},{"x":)", "the text ends before the JSON is complete"}),
    caseName<ErrorCase>);

// Editors on some systems save with a byte-order mark, or as UTF-16; the second is named, not
// blamed on commas or control characters.
TEST(JsonRecordTest, AByteOrderMarkIsSkippedAndUtf16IsNamedAsSuch) {
    const Result<Sample> marked = readJson<Sample>("\xEF\xBB\xBF{\"Count\":3}");
    ASSERT_TRUE(marked.ok()) << marked.error().message;
    EXPECT_EQ(marked->count, 3);
    // Widens ASCII to UTF-16 by pairing each character with a zero byte: '{' becomes 7B 00 in
    // little-endian order and 00 7B in big-endian. Text beyond ASCII would need real conversion.
    auto utf16 = [](std::string_view ascii, bool littleEndian, bool withMark) {
        std::string out = withMark ? (littleEndian ? std::string("\xFF\xFE") : std::string("\xFE\xFF")) : std::string();
        // The braces build a string of exactly these two characters. With parentheses, the first
        // argument would be taken as a repeat count.
        for (char c : ascii) out += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
        return out;
    };
    // The unmarked cases expect the same messages as the marked ones, so the byte order has to be
    // recognised from the text itself when no mark is there.
    const struct {
        bool littleEndian, marked;
        const char* message;
    } cases[] = {{true, true, "not JSON: the text is UTF-16 (little-endian); it must be saved as UTF-8"},
                 {true, false, "not JSON: the text is UTF-16 (little-endian); it must be saved as UTF-8"},
                 {false, true, "not JSON: the text is UTF-16 (big-endian); it must be saved as UTF-8"},
                 {false, false, "not JSON: the text is UTF-16 (big-endian); it must be saved as UTF-8"}};
    for (const auto& c : cases) {
        const Result<Sample> read = readJson<Sample>(utf16(R"({"Count":3})", c.littleEndian, c.marked));
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().message, c.message) << "little-endian " << c.littleEndian << ", marked " << c.marked;
    }
}

// What a document holds, as against what its record reads as zero: an absent key and a null alike.
TEST(JsonRecordTest, ReadKeysListsTheRootKeysWithAValueInTextOrder) {
    const Result<std::vector<std::string>> keys = readKeys(R"({"b":1,"a":{"inner":2},"gone":null,"c":[],"b":"again"})");
    ASSERT_TRUE(keys.ok()) << keys.error().message;
    EXPECT_EQ(*keys, (std::vector<std::string>{"b", "a", "c", "b"}));
    EXPECT_TRUE(readKeys("{}")->empty());
    const struct {
        const char* text;
        const char* message;
    } refused[] = {{"[1]", "the root: expected an object, found an array"},
                   {"7", "the root: expected an object, found an integer"},
                   {"<html>", "not JSON: misplaced or missing commas, colons, quotes, braces or brackets"}};
    for (const auto& c : refused) {
        const Result<std::vector<std::string>> read = readKeys(c.text);
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_EQ(read.error().message, c.message) << c.text;
    }
}

TEST(JsonRecordTest, ReadingAgainUsesNothingOfTheLongerTextBefore) {
    // Long enough that, if the reader kept its buffer between calls, many x characters and a
    // closing quote would still lie behind the short text read next. Running on into them would
    // complete the unfinished string and hide the error.
    std::string longer = R"({"Label":")" + std::string(5000, 'x') + R"("})";
    ASSERT_TRUE(readJson<Sample>(longer).ok());
    Result<Sample> shorter = readJson<Sample>(R"({"Label":"x)");
    ASSERT_FALSE(shorter.ok());
    EXPECT_EQ(shorter.error().message, "the text ends before the JSON is complete");
    // A failed read must not disturb the following one either.
    EXPECT_EQ(readJson<Sample>(R"({"Label":"y"})")->label, "y");
}

// A long catalogue is read with buffers of its own, freed after it; the reading is the same.
TEST(JsonRecordTest, TextsOnEitherSideOfTheKeptParseSizeReadAlikeAndSayWhereTheyAreWrong) {
    for (const std::size_t length : {std::size_t{7} << 20, std::size_t{9} << 20}) {
        const std::string label(length, 'x');
        const std::string text = R"({"Label":")" + label + R"(","Numbers":[1,2,3]})";
        const Result<Sample> read = readJson<Sample>(text);
        ASSERT_TRUE(read.ok()) << length << ": " << read.error().message;
        EXPECT_EQ(read->label, label);
        EXPECT_EQ(read->numbers, (std::vector<int>{1, 2, 3}));

        const Result<Sample> wrong = readJson<Sample>(R"({"Label":")" + label + R"(","Words":["a",7]})");
        ASSERT_FALSE(wrong.ok()) << length;
        EXPECT_EQ(wrong.error().message, "Words[1]: expected a string, found an integer");
        const Result<Sample> cut = readJson<Sample>(std::string_view(text).substr(0, text.size() / 2));
        ASSERT_FALSE(cut.ok()) << length;
        EXPECT_EQ(cut.error().message, "the text ends before the JSON is complete");
        EXPECT_EQ(readJson<Sample>(R"({"Label":"y"})")->label, "y") << "a short text after it, on the thread's own buffers";
    }
}

struct EscapeCase {
    const char* what;
    // Both texts are std::string and not const char*, because one case holds a zero byte, at which
    // a C string would end.
    std::string text;
    std::string written;
};

void PrintTo(const EscapeCase& escapeCase, std::ostream* out) { *out << escapeCase.what; }

class JsonStringEscapes : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonStringEscapes, WriteEscapedAndReadBackEqual) {
    Sample sample = sampleWith([](Sample& s) {
        // The same text goes into a plain field and into an array element, so both ways of writing
        // a string are covered.
        s.label = GetParam().text;
        s.words = {GetParam().text};
    });
    std::string json = writeJson(sample);
    EXPECT_NE(json.find("\"Label\":\"" + GetParam().written + "\""), std::string::npos) << json;
    Result<Sample> read = readJson<Sample>(json);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(*read, sample);
}

INSTANTIATE_TEST_SUITE_P(JsonRecordTest, JsonStringEscapes,
                         testing::Values(EscapeCase{"quotes", R"(say "hi")", R"(say \"hi\")"},
                                         EscapeCase{"backslashes", R"(C:\dir\)", R"(C:\\dir\\)"},
                                         EscapeCase{"short escapes", "a\nb\tc\rd\be\ff", R"(a\nb\tc\rd\be\ff)"},
                                         EscapeCase{"other controls", std::string("\x00\x01\x1f\x7f", 4), "\\u0000\\u0001\\u001f\x7f"},
                                         EscapeCase{"UTF 8 as it is", "é 日本 🎵", "é 日本 🎵"},
                                         EscapeCase{"JSON inside", R"({"tileData":[{"time":1.5}]})", R"({\"tileData\":[{\"time\":1.5}]})"}),
                         caseName<EscapeCase>);

TEST(JsonRecordTest, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters) {
    // A lone continuation byte, an overlong '/', a surrogate and a sequence cut short.
    Sample sample = sampleWith([](Sample& s) {
        s.label =
            "a\x80"
            "b\xC0\xAF"
            "c\xED\xA0\x80"
            "d\xE6\x97";
    });
    Result<Sample> read = readJson<Sample>(writeJson(sample));
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read->label, "a\uFFFDb\uFFFD\uFFFDc\uFFFD\uFFFD\uFFFDd\uFFFD\uFFFD");
}

TEST(JsonRecordTest, FloatsReadBackToTheSameBits) {
    const std::vector<float> values = {0.1f,
                                       -2.5f,
                                       1e20f,
                                       3.14159274f,
                                       16777217.0f,
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::min()};
    for (float value : values) {
        Sample sample = sampleWith([&](Sample& s) { s.ratio = value; });
        Result<Sample> read = readJson<Sample>(writeJson(sample));
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(read->ratio, value) << writeJson(sample);
    }
}

TEST(JsonRecordTest, FloatsWithoutAJsonFormAreWrittenAsNull) {
    Sample sample = sampleWith([](Sample& s) {
        s.ratio = std::numeric_limits<float>::infinity();
        s.point = {0, std::numeric_limits<float>::quiet_NaN()};
    });
    std::string json = writeJson(sample);
    EXPECT_NE(json.find(R"("Ratio":null)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("y":null)"), std::string::npos) << json;
    // Only success is checked, not equality: the nulls read back as 0, so infinity and NaN do not
    // survive the round trip.
    EXPECT_TRUE(readJson<Sample>(json).ok());
}

}  // namespace
}  // namespace quartet::engine

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Unicode.h"

using quartet::engine::characterCount;
using quartet::engine::cleanUtf8;
using quartet::engine::dropLastCharacter;
using quartet::engine::foldCase;

TEST(Unicode, FoldCaseMakesTextsThatDifferOnlyInCaseEqual) {
    struct Case {
        const char* text;
        const char* folded;
    };
    const Case cases[] = {
        {"Hello World 42", "hello world 42"},
        {"ÀÉÎÕÜ Ç Ñ Ø Þ", "àéîõü ç ñ ø þ"},                            // Latin-1
        {"ĀĂĄ ŁŃŇ Ŵ Ÿ Ž", "āăą łńň ŵ ÿ ž"},                            // Latin Extended-A, where Ÿ folds back into Latin-1
        {"Straße STRASSE ẞ", "strasse strasse ss"},                    // the sharp s folds to two letters, the capital too
        {"ǅ ǈ Ǳ", "ǆ ǉ ǳ"},                                            // title-case digraphs
        {"ΑΒΓΔ ΆΈΉ Ωμέγα", "αβγδ άέή ωμέγα"},                          // Greek
        {"ΣΊΣΥΦΟΣ σίσυφος", "σίσυφοσ σίσυφοσ"},                        // the final sigma is a sigma
        {"ΐ", "\xCE\xB9\xCC\x88\xCC\x81"},                             // and one that folds to three: iota, diaeresis, acute
        {"МОСКВА Ёлка ЎЄЇ", "москва ёлка ўєї"},                        // Cyrillic
        {"Ѣ Ѳ Ҙ Ӂ", "ѣ ѳ ҙ ӂ"},                                        // Cyrillic beyond the basic letters
        {"ԱՐԵՎ", "արեվ"},                                              // Armenian
        {"ＡＢＣ ｘｙｚ", "ａｂｃ ｘｙｚ"},                            // full-width Latin, as Japanese text writes it
        {"東京 とうきょう トウキョウ", "東京 とうきょう トウキョウ"},  // no case: as it stands
        {"서울 노래", "서울 노래"},
        {"😀 Ɐ", "😀 ɐ"},  // beyond the basic plane, and a capital whose small letter is far away
    };
    for (const Case& c : cases) EXPECT_EQ(foldCase(c.text), c.folded) << c.text;
}

TEST(Unicode, BytesThatAreNotUtf8FoldToTheReplacementCharacter) {
    EXPECT_EQ(foldCase(std::string("A\xFF") + "B"), std::string("a\xEF\xBF\xBD") + "b");
    EXPECT_EQ(foldCase("\xC3"), "\xEF\xBF\xBD") << "a sequence cut short";
    EXPECT_EQ(foldCase("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD") << "an overlong form";
    EXPECT_EQ(foldCase("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD") << "a surrogate";
    EXPECT_EQ(foldCase(""), "");
}

TEST(Unicode, DropLastCharacterTakesAWholeSequence) {
    struct Case {
        std::string text;
        std::string left;
    };
    const Case cases[] = {
        {"abc", "ab"}, {"aé", "a"}, {"東京", "東"},         {"x😀", "x"},
        {"", ""},      {"é", ""},   {"a\xE6\x9D", "a\xE6"},  // a broken tail, byte by byte
    };
    for (Case c : cases) {
        dropLastCharacter(c.text);
        EXPECT_EQ(c.text, c.left);
    }
}

TEST(Unicode, CleanUtf8KeepsCharactersAndDropsControlsAndStrayBytes) {
    EXPECT_EQ(cleanUtf8("Tab\there\nnew\x7F"), "Tabherenew");
    EXPECT_EQ(cleanUtf8("ok\xFF\xC3 é 東"), "ok é 東");
}

TEST(Unicode, CharacterCountCountsCodePoints) {
    EXPECT_EQ(characterCount(""), 0u);
    EXPECT_EQ(characterCount("abc"), 3u);
    EXPECT_EQ(characterCount("東京😀é"), 4u);
    EXPECT_EQ(characterCount("a\xFF\xFE"), 3u) << "a stray byte is one";
}

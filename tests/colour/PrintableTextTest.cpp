// Text echoed in a message: what a terminal would act on shows escaped,
// everything printable stays as it is.
#include <gtest/gtest.h>

#include "colour/PrintableText.h"

namespace {

TEST(PrintableText, EscapesWhatATerminalWouldActOn)
{
    const struct Case {
        const char* name;
        std::string_view text;
        const char* shown;
    } cases[] = {
        {"plain ASCII", "#2e8b57 {r}", "#2e8b57 {r}"},
        {"printable UTF-8", "gr\xC3\xBCn \xE2\x82\xAC \xF0\x9F\x8E\xA8", "gr\xC3\xBCn \xE2\x82\xAC \xF0\x9F\x8E\xA8"},
        {"an escape sequence setting the title", "\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"line breaks and tabs", "a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
        {"NUL and DEL", std::string_view("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"C1 control as a raw byte", "a\x9b" "31mb", "a\\x9b31mb"},
        {"C1 control in UTF-8", "a\xC2\x9B" "31mb", "a\\u009b31mb"},
        {"a right-to-left override", "abc\xE2\x80\xAE" "def", "abc\\u202edef"},
        {"isolates and marks", "\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\x8F\xD8\x9C", "\\u2066\\u2069\\u200f\\u061c"},
        {"a line separator", "a\xE2\x80\xA8" "b", "a\\u2028b"},
        {"a lone continuation byte", "a\x80z", "a\\x80z"},
        {"a truncated sequence", "a\xE2\x82", "a\\xe2\\x82"},
        {"an overlong slash", "\xC0\xAF", "\\xc0\\xaf"},
        {"an encoded surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"a byte never in UTF-8", "\xFF", "\\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = PrintableText(c.text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(PrintableText(shown), shown) << "escaped twice";
    }
}

// The limit counts bytes and the cut moves back to the start of a character. With "ab" followed by
// a three-byte character, a limit of 3 or 4 would split it, so only "ab" is kept; at 5 the whole
// character fits and the "c" after it is dropped.
TEST(PrintableText, CutsAtAWholeCharacter)
{
    EXPECT_EQ(CutAtCharacter("abcdef", 10), "abcdef");
    EXPECT_EQ(CutAtCharacter("abcdef", 3), "abc");
    EXPECT_EQ(CutAtCharacter("ab\xE2\x82\xAC", 3), "ab");
    EXPECT_EQ(CutAtCharacter("ab\xE2\x82\xAC", 4), "ab");
    EXPECT_EQ(CutAtCharacter("ab\xE2\x82\xAC" "c", 5), "ab\xE2\x82\xAC");
    // Bytes that are no character are cut where asked.
    EXPECT_EQ(CutAtCharacter("ab\x80\x80\x80\x80\x80", 4), "ab\x80\x80");
}

} // namespace

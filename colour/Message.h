#pragma once
// A text for a person from the colour library: an English pattern with %1,
// %2, ... standing for the values put into it (the user's own text, quoted,
// or a name). English() is the text as the library says it; the program
// looks the pattern up in the user's language (context "Colour") and puts
// the same values in, so the library itself stays free of the toolkit.
//
// Every pattern is written as COLOUR_TEXT("Colour", "..."), which the
// translation tools read as QT_TRANSLATE_NOOP: the program's build tells
// lupdate so.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#define COLOUR_TEXT(context, text) text

class Message
{
public:
    Message() = default;
    // A pattern, or a finished text when it has no values.
    Message(std::string pattern, std::vector<std::string> args = {})
        : pattern_(std::move(pattern)), args_(std::move(args))
    {
    }

    const std::string& Pattern() const { return pattern_; }
    const std::vector<std::string>& Args() const { return args_; }
    // The pattern with its values put in.
    std::string English() const;

private:
    std::string pattern_;
    std::vector<std::string> args_;
};

// `pattern` with %1 ... %9 replaced by args[0] ... args[8] byte for byte
// (a user's text need not be UTF-8); a % with no value after it stays.
std::string FillIn(std::string_view pattern, const std::vector<std::string>& args);
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> args);

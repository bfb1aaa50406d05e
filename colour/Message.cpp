/*
 * Puts values into %1 to %9 patterns; both FillIn overloads share one template, and
 * Message::English fills its own pattern with its stored values.
 */
#include "colour/Message.h"

namespace {

template <typename Args>
std::string Fill(std::string_view pattern, const Args& args)
{
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // n is the value index the next character names: "%2" gives 1. At the last character n is
        // args.size(), so a trailing % stays.
        const std::size_t n = i + 1 < pattern.size() ? std::size_t(pattern[i + 1] - '1') : args.size();
        if (pattern[i] == '%' && n < args.size()) {
            text += args.begin()[n];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

} // namespace

std::string FillIn(std::string_view pattern, const std::vector<std::string>& args) { return Fill(pattern, args); }

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> args) { return Fill(pattern, args); }

std::string Message::English() const { return FillIn(pattern_, args_); }

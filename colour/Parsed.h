#pragma once
// The result of reading a text the user wrote: a value, or a message saying
// what was wrong with the text. Reading never throws, so a window can show
// the message while the user is still typing.
#include <optional>
#include <string>
#include <utility>

#include "colour/Message.h"

template <typename T>
class Parsed
{
public:
    static Parsed Ok(T value)
    {
        Parsed p;
        p.value_ = std::move(value);
        return p;
    }
    static Parsed Error(Message message)
    {
        Parsed p;
        p.error_ = message.English();
        p.message_ = std::move(message);
        return p;
    }
    static Parsed Error(std::string message) { return Error(Message(std::move(message))); }

    explicit operator bool() const { return value_.has_value(); }
    // Only when the reading succeeded.
    const T& value() const { return *value_; }
    // Empty when the reading succeeded.
    const std::string& error() const { return error_; }
    // The same message as its pattern and values, for the user's language.
    const Message& message() const { return message_; }

private:
    Parsed() = default;
    std::optional<T> value_;
    std::string error_;
    Message message_;
};

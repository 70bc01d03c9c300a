#pragma once

#include <algorithm>
#include <cstddef>
#include <ios>
#include <streambuf>
#include <string>

// Accepts a fixed number of characters, then fails every write, as a full disk or a reader
// that went away would.
class limited_output : public std::streambuf
{
public:
    explicit limited_output(std::size_t capacity) : capacity_(capacity) {}
    const std::string& text() const { return text_; }

protected:
    int_type overflow(int_type ch) override
    {
        if (traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::not_eof(ch);
        if (text_.size() >= capacity_)
            return traits_type::eof();
        text_.push_back(traits_type::to_char_type(ch));
        return ch;
    }

    // Whole texts at once, rather than a character at a time through overflow.
    std::streamsize xsputn(const char* characters, std::streamsize count) override
    {
        const std::size_t taken =
            std::min(static_cast<std::size_t>(count), capacity_ - text_.size());
        text_.append(characters, taken);
        return static_cast<std::streamsize>(taken);
    }

private:
    std::size_t capacity_;
    std::string text_;
};

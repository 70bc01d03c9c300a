#include "replies.hpp"
#include "texts.hpp"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <istream>
#include <limits>

namespace
{

// True when every byte of text is ASCII: the Windows console shows the texts in code page
// 1251 and a POSIX terminal mostly in UTF-8, and a letter beyond ASCII would be garbled on one.
constexpr bool is_ascii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > 0x7f)
            return false;
    }
    return true;
}

// True when every number of two digits or more that text states is the bound's limit, which
// ask_bound holds to, or other_limit.
constexpr bool states_only_limits(std::string_view text, std::int32_t other_limit)
{
    const auto is_digit = [text](std::size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    for (std::size_t at = 0; at < text.size();) {
        if (!is_digit(at)) {
            ++at;
            continue;
        }
        std::int64_t number = 0;
        std::size_t digits = 0;
        for (; is_digit(at); ++at, ++digits)
            number = digits < 12 ? number * 10 + (text[at] - '0') : number;
        if (digits >= 2 && number != max_bound && number != other_limit)
            return false;
    }
    return true;
}

} // namespace

// Each text is checked by a template of its own, whose arguments name the text where a check
// fails: "In instantiation of 'struct texts::checked_text<texts::report_lead, 0>'".
template <const auto& text, std::int32_t other_limit> struct texts::checked_text {
    static_assert(is_ascii(text), "the text named in this error's template arguments has a "
                                  "byte beyond ASCII");
    static_assert(states_only_limits(text, other_limit),
                  "the text named in this error's template arguments states a number of two "
                  "digits or more that is neither max_bound nor the limit named beside it");
};
template <typename... checked> struct texts::checked_texts {
    static constexpr std::size_t size = (sizeof(checked) + ...);
};
static_assert(texts::every_text::size > 0);

namespace
{

// The blanks of the C locale: replies are read alike in every locale.
bool is_blank(std::istream::int_type c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skipped here rather than by the number's own read, since libc++ lets a read error while it
// skips blanks escape, where peek turns it into the stream's bad state with every C++ library.
// Bytes already in the buffer are looked at directly: each stream call costs a sentry.
void skip_blanks(std::istream& in)
{
    std::streambuf& buffer = *in.rdbuf();
    for (;;) {
        if (buffer.in_avail() > 0) {
            if (!is_blank(buffer.sgetc()))
                return;
            buffer.sbumpc();
        } else {
            if (!is_blank(in.peek()))
                return;
            in.ignore();
        }
    }
}

enum class number_read { number, out_of_range, unreadable, ended };

// One standard formatted read. When it fails it stores 0 if no number could be taken at all
// and the nearest 32-bit limit if the digits ran past the range; that is how the two differ.
number_read read_number(std::istream& in, std::int32_t& value)
{
    value = 0;
    skip_blanks(in);
    in >> value;
    if (!in.fail())
        return number_read::number;
    if (in.bad() || (in.eof() && value == 0))
        return number_read::ended;
    in.clear();
    return value == 0 ? number_read::unreadable : number_read::out_of_range;
}

void discard_line(std::istream& in)
{
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

// Windows editors may save a file of replies with UTF-8's byte-order mark before its first
// line; it belongs to no reply. False when the input starts with only a part of one: those
// bytes are no number either, and the line is turned away as it would have been.
bool skip_byte_order_mark(std::istream& in)
{
    for (const char byte : {'\xef', '\xbb', '\xbf'}) {
        if (in.peek() != std::char_traits<char>::to_int_type(byte))
            return byte == '\xef';
        in.get();
    }
    return true;
}

} // namespace

std::variant<bool, game_end> ask_yes_no(std::istream& in, std::ostream& out, std::string_view lead,
                                        std::int32_t number, std::string_view tail)
{
    for (;;) {
        if (!say(out, lead, number, tail))
            return game_end::output_failed;
        std::int32_t answer = 0;
        switch (read_number(in, answer)) {
        case number_read::number:
            return answer == 1;
        case number_read::out_of_range:
            return false;
        case number_read::ended:
            return game_end::input_ended;
        case number_read::unreadable:
            discard_line(in);
            if (!say(out, texts::reply_rejected))
                return game_end::output_failed;
            break;
        }
    }
}

std::variant<std::int32_t, game_end> ask_bound(std::istream& in, std::ostream& out)
{
    for (bool first = true;; first = false) {
        if (!say(out, texts::bound_prompt))
            return game_end::output_failed;
        std::int32_t bound = 0;
        const number_read read =
            first && !skip_byte_order_mark(in) ? number_read::unreadable : read_number(in, bound);
        if (read == number_read::ended)
            return game_end::input_ended;
        if (read == number_read::number && 0 <= bound && bound <= max_bound)
            return bound;
        discard_line(in);
        if (!say(out, texts::bound_rejected))
            return game_end::output_failed;
    }
}

/*
 * Plays whole games through play_game on in-memory streams and compares the transcript, the error
 * stream and the game_end with exact expected values. Small helpers build the expected text from
 * game_texts, so a changed wording needs no edit in the cases, while the order and number of lines
 * stay fixed by each case. Most games are rows of a table run by one parameterized test. The
 * separate tests cover the largest bound, an output that fails at a chosen character and an input
 * device that fails. The last test checks the exit status and the pause that belong to each way a
 * game can end.
 */
#include "dialogue.hpp"
#include "game_texts.hpp"
#include "limited_output.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

// The comparisons are exact, so the line end that the game writes after each text has to be part
// of the expected string.
std::string line(std::string_view text)
{
    return std::string(text) + "\n";
}

// Expected at the start of a game and again after each rejected bound, so a case with one bad
// bound holds it twice.
const std::string bound_prompt = line(game_texts::bound_prompt);
// In the cases this is followed by the prompt again, on the ordinary output and not on the error
// stream.
const std::string bound_rejected = line(game_texts::bound_rejected);
// In the cases the question that got the unreadable reply follows this line word for word, since
// the game asks it again.
const std::string reply_rejected = line(game_texts::reply_rejected);
// Takes the place of the report at the end of the transcript, on the ordinary output, when the
// product passes 32 bits.
const std::string no_number_fits = line(game_texts::no_number_fits);
// The cases expect this on the error stream, after a transcript that stops at the prompt or
// question left without an answer.
const std::string input_ended = line(game_texts::input_ended);

// The number stands directly between the two texts, so any spacing has to come from the texts
// themselves.
std::string prime_question(std::int64_t prime)
{
    return line(std::string(game_texts::question_lead) + std::to_string(prime) +
                std::string(game_texts::prime_tail));
}

// Takes the value of the power, not its exponent: the question about 2 cubed is power_question(8).
// The mark between the lead and the number sets it apart from a question about a prime.
std::string power_question(std::int64_t power)
{
    return line(std::string(game_texts::question_lead) + std::string(game_texts::power_mark) +
                std::to_string(power) + std::string(game_texts::power_tail));
}

// Keeps the order of the list and checks nothing, so callers give the primes in ascending order,
// as the game asks about them.
std::string prime_questions(const std::vector<std::int64_t>& primes)
{
    std::string questions;
    for (const std::int64_t prime : primes)
        questions += prime_question(prime);
    return questions;
}

// The questions about prime squared, cubed, ... up to prime to the power last.
std::string power_questions(std::int64_t prime, int last)
{
    // For example, power_questions(2, 5) gives the questions about 4, 8, 16 and 32. With last
    // below 2 the loop does not run and the result is empty.
    std::string questions;
    // Starts at the prime itself, because the loop multiplies before it writes: the first question
    // is then about the square.
    std::int64_t power = prime;
    for (int exponent = 2; exponent <= last; ++exponent) {
        // The largest use is power_questions(2, 30), which ends at 1073741824. The next doubling,
        // 2147483648, no longer fits a signed 32-bit number, which is why the game is expected to
        // stop there.
        power *= prime;
        questions += power_question(power);
    }
    return questions;
}

// The last line of a game that ends as reported. With no prime confirmed the number is 1, the
// empty product.
std::string report(std::int64_t number)
{
    return line(std::string(game_texts::report_lead) + std::to_string(number));
}

// Mostly used for long runs of replies. With bound 2, thirty times "1\n" is one yes for the prime
// 2 and 29 for its powers from 4 to 1073741824.
std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// One game with everything it must produce. The replies in the input have to match the questions
// that the game will ask, since one too few turns the expected end into input_ended.
struct game_case {
    // Becomes part of the test's name, so it must be unique within its instantiation and use
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Bound and replies as raw bytes. Any white space separates them, so "1 0\n" and "1\n0\n"
    // answer the same two questions.
    std::string input;
    // The complete transcript, not an excerpt: a question too many fails the case just as a
    // missing one does.
    std::string expected_out;
    // Empty for games that end as reported or no_number_fits, which must leave the error stream
    // untouched.
    std::string expected_err;
    game_end expected_end;
};

// GoogleTest finds this operator through the type's own namespace and prints the case's name in a
// failure, in place of a dump of the object's bytes.
std::ostream& operator<<(std::ostream& out, const game_case& c)
{
    return out << c.name;
}

// Needs no set-up of its own: it ties the parameter type to the suite name that both
// instantiations below refer to.
class Game : public testing::TestWithParam<game_case>
{
};

// In the game of 12, the replies 1 1 0 0 0 confirm 2 and 3 out of 2, 3, 5, 7 and 11. Then 4 gets a
// yes, 8 a no and 9 a no, so the product is 2 * 3 * 2 = 12. Each yes to a power multiplies by the
// prime once more, not by the power.
TEST_P(Game, TranscriptAndEnd)
{
    const game_case& c = GetParam();
    std::istringstream in(c.input);
    std::ostringstream out;
    std::ostringstream err;
    const game_end end = play_game(in, out, err);
    // These are expectations rather than assertions, so one run shows every difference: a wrong
    // end is easier to understand beside the transcript that led to it.
    EXPECT_EQ(out.str(), c.expected_out);
    EXPECT_EQ(err.str(), c.expected_err);
    EXPECT_EQ(end, c.expected_end);
}

// The game of 10, its transcript written out piece by piece from the texts themselves rather
// than by the helpers above, so that a fault shared by the helpers and the game shows.
const std::string ten_with_bound_ten = [] {
    namespace texts = game_texts;
    // Played with the replies 1 0 1 0 0 0: yes to 2 and 5, no to 3 and 7, then no to both squares,
    // which leaves 2 * 5 = 10.
    std::string transcript = std::string(texts::bound_prompt) + "\n";
    for (const char* prime : {"2", "3", "5", "7"})
        transcript +=
            std::string(texts::question_lead) + prime + std::string(texts::prime_tail) + "\n";
    // 4 and 25 are the squares of the two confirmed primes. 9 and 49 are absent because 3 and 7
    // got a no, and 8 and 125 because a no ends the powers of its prime.
    for (const char* power : {"4", "25"}) {
        transcript += std::string(texts::question_lead) + std::string(texts::power_mark) + power +
                      std::string(texts::power_tail) + "\n";
    }
    return transcript + std::string(texts::report_lead) + "10\n";
}();

// Stops at 11, the last prime not above 12. The lists are written out, not computed, so they do
// not depend on the way the game finds its primes.
const std::vector<std::int64_t> primes_to_12 = {2, 3, 5, 7, 11};
// Ten primes with the product 6469693230, past 32 bits. Without 29 the product is 223092870, which
// fits, so these bounds test both sides of the limit.
const std::vector<std::int64_t> primes_to_29 = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29};

// Games played as they are meant to be played.
INSTANTIATE_TEST_SUITE_P(
    Walkthroughs, Game,
    testing::Values(
        game_case{"ten_with_bound_ten_word_for_word", "10\n1\n0\n1\n0\n0\n0\n", ten_with_bound_ten,
                  "", game_end::reported},
        game_case{"twelve_with_bound_twelve", "12\n1\n1\n0\n0\n0\n1\n0\n0\n",
                  bound_prompt + prime_questions(primes_to_12) + power_question(4) +
                      power_question(8) + power_question(9) + report(12),
                  "", game_end::reported},
        game_case{"twenty_four", "24\n1 1 0 0 0 0 0 0 0\n1 1 0 0\n",
                  bound_prompt + prime_questions({2, 3, 5, 7, 11, 13, 17, 19, 23}) +
                      power_questions(2, 4) + power_question(9) + report(24),
                  "", game_end::reported},
        game_case{"sixteen_asks_up_to_thirty_two", "16\n1 0 0 0 0 0\n1 1 1 0\n",
                  bound_prompt + prime_questions({2, 3, 5, 7, 11, 13}) + power_questions(2, 5) +
                      report(16),
                  "", game_end::reported},
        game_case{"prime_asks_its_square_even_above_the_bound", "10\n0 0 0 1\n0\n",
                  bound_prompt + prime_questions({2, 3, 5, 7}) + power_question(49) + report(7), "",
                  game_end::reported},
        game_case{"bound_one_asks_nothing", "1\n", bound_prompt + report(1), "",
                  game_end::reported},
        game_case{"bound_zero_asks_nothing", "0\n", bound_prompt + report(1), "",
                  game_end::reported},
        game_case{"bound_two_asks_about_two_only", "2\n0\n",
                  bound_prompt + prime_question(2) + report(1), "", game_end::reported},
        game_case{"all_no_asks_no_powers", "12\n0 0 0 0 0\n",
                  bound_prompt + prime_questions(primes_to_12) + report(1), "", game_end::reported},
        game_case{"replies_on_one_line_answer_successive_questions", "5 1 0 1 0 0\n",
                  bound_prompt + prime_questions({2, 3, 5}) + power_question(4) +
                      power_question(25) + report(10),
                  "", game_end::reported},
        game_case{"two_and_minus_one_mean_no", "3\n2\n-1\n",
                  bound_prompt + prime_questions({2, 3}) + report(1), "", game_end::reported},
        game_case{"two_ends_the_powers_of_a_prime", "3\n1\n0\n2\n",
                  bound_prompt + prime_questions({2, 3}) + power_question(4) + report(2), "",
                  game_end::reported},
        game_case{"plus_sign_and_leading_zeros_read_as_one", "3\n+1\n001\n0\n0\n",
                  bound_prompt + prime_questions({2, 3}) + power_question(4) + power_question(9) +
                      report(6),
                  "", game_end::reported},
        game_case{"windows_line_ends", "3\r\n1\r\n0\r\n0\r\n",
                  bound_prompt + prime_questions({2, 3}) + power_question(4) + report(2), "",
                  game_end::reported}),
    [](const testing::TestParamInfo<game_case>& info) { return std::string(info.param.name); });

// Input that the game must turn away, answer for or stop on without a crash, a hang or a
// wrong number.
INSTANTIATE_TEST_SUITE_P(
    BadInput, Game,
    testing::Values(
        game_case{"byte_order_mark_before_the_bound_is_skipped",
                  "\xef\xbb\xbf"
                  "2\n0\n",
                  bound_prompt + prime_question(2) + report(1), "", game_end::reported},
        game_case{"part_of_a_byte_order_mark_is_turned_away",
                  "\xef\xbb"
                  "10\n2\n0\n",
                  bound_prompt + bound_rejected + bound_prompt + prime_question(2) + report(1), "",
                  game_end::reported},
        game_case{"byte_order_mark_before_a_later_bound_is_no_number",
                  "x\n\xef\xbb\xbf"
                  "2\n3\n0\n0\n",
                  bound_prompt + bound_rejected + bound_prompt + bound_rejected + bound_prompt +
                      prime_questions({2, 3}) + report(1),
                  "", game_end::reported},
        game_case{"byte_order_mark_after_the_start_is_no_number",
                  "2\n\xef\xbb\xbf"
                  "1\n0\n",
                  bound_prompt + prime_question(2) + reply_rejected + prime_question(2) + report(1),
                  "", game_end::reported},
        game_case{"negative_bound_is_asked_again", "-1\n2\n0\n",
                  bound_prompt + bound_rejected + bound_prompt + prime_question(2) + report(1), "",
                  game_end::reported},
        game_case{"bound_past_the_limit_is_asked_again", "32768\n46341\n2\n0\n",
                  bound_prompt + bound_rejected + bound_prompt + bound_rejected + bound_prompt +
                      prime_question(2) + report(1),
                  "", game_end::reported},
        game_case{"bound_past_32_bits_is_asked_again", "99999999999\n-99999999999\n2\n0\n",
                  bound_prompt + bound_rejected + bound_prompt + bound_rejected + bound_prompt +
                      prime_question(2) + report(1),
                  "", game_end::reported},
        game_case{"rest_of_a_rejected_bound_line_is_dropped", "40000 1 1\n3\n0 0\n",
                  bound_prompt + bound_rejected + bound_prompt + prime_questions({2, 3}) +
                      report(1),
                  "", game_end::reported},
        game_case{"unreadable_bound_is_asked_again", "many\n+\n2\n1\n0\n",
                  bound_prompt + bound_rejected + bound_prompt + bound_rejected + bound_prompt +
                      prime_question(2) + power_question(4) + report(2),
                  "", game_end::reported},
        game_case{"unreadable_reply_is_asked_again", "2\nyes please\n1\n0\n",
                  bound_prompt + prime_question(2) + reply_rejected + prime_question(2) +
                      power_question(4) + report(2),
                  "", game_end::reported},
        game_case{"lone_sign_reply_is_asked_again", "2\n-\n0\n",
                  bound_prompt + prime_question(2) + reply_rejected + prime_question(2) + report(1),
                  "", game_end::reported},
        game_case{"digits_then_letters_are_a_reply_then_an_unreadable_one", "3\n1abc\n0\n0\n",
                  bound_prompt + prime_question(2) + prime_question(3) + reply_rejected +
                      prime_question(3) + power_question(4) + report(2),
                  "", game_end::reported},
        game_case{"reply_past_32_bits_is_no_and_keeps_the_rest", "3\n4294967297 1\n0\n",
                  bound_prompt + prime_questions({2, 3}) + power_question(9) + report(3), "",
                  game_end::reported},
        game_case{"negative_reply_past_32_bits_is_no", "2\n-4294967295\n",
                  bound_prompt + prime_question(2) + report(1), "", game_end::reported},
        game_case{"no_input_at_all", "", bound_prompt, input_ended, game_end::input_ended},
        game_case{"input_ends_in_the_prime_phase", "12\n1 0\n",
                  bound_prompt + prime_questions({2, 3, 5}), input_ended, game_end::input_ended},
        game_case{"stale_yes_at_end_of_input_does_not_loop", "2\n1\n1\n",
                  bound_prompt + prime_question(2) + power_questions(2, 3), input_ended,
                  game_end::input_ended},
        game_case{"input_ends_after_an_unreadable_reply", "2\nx",
                  bound_prompt + prime_question(2) + reply_rejected + prime_question(2),
                  input_ended, game_end::input_ended},
        game_case{"input_ends_after_a_rejected_bound", "50000",
                  bound_prompt + bound_rejected + bound_prompt, input_ended, game_end::input_ended},
        // A number past 32 bits that meets the end of the input is still a number, not the
        // end: a no for a reply, a rejection for the bound.
        game_case{"reply_past_32_bits_ends_the_input", "2\n99999999999",
                  bound_prompt + prime_question(2) + report(1), "", game_end::reported},
        game_case{"negative_reply_past_32_bits_ends_the_input", "2\n-99999999999",
                  bound_prompt + prime_question(2) + report(1), "", game_end::reported},
        game_case{"bound_past_32_bits_ends_the_input", "99999999999",
                  bound_prompt + bound_rejected + bound_prompt, input_ended, game_end::input_ended},
        game_case{"powers_of_two_stop_before_passing_32_bits", "2\n" + repeated("1\n", 30),
                  bound_prompt + prime_question(2) + power_questions(2, 30) + report(1073741824),
                  "", game_end::reported},
        game_case{"confirmed_primes_multiply_past_32_bits", "29\n" + repeated("1\n", 10),
                  bound_prompt + prime_questions(primes_to_29) + no_number_fits, "",
                  game_end::no_number_fits},
        game_case{"confirmed_primes_just_fit", "23\n" + repeated("1\n", 9) + repeated("0\n", 9),
                  bound_prompt + prime_questions({2, 3, 5, 7, 11, 13, 17, 19, 23}) +
                      power_question(4) + power_question(9) + power_question(25) +
                      power_question(49) + power_question(121) + power_question(169) +
                      power_question(289) + power_question(361) + power_question(529) +
                      report(223092870),
                  "", game_end::reported},
        game_case{"powers_multiply_past_32_bits", "3\n1 1\n" + repeated("1\n", 29),
                  bound_prompt + prime_questions({2, 3}) + power_questions(2, 30) + no_number_fits,
                  "", game_end::no_number_fits}),
    [](const testing::TestParamInfo<game_case>& info) { return std::string(info.param.name); });

// Yes to every prime up to the largest bound: 3512 questions, all confirmed, and no number fits.
TEST(GameAtLargestBound, EveryPrimeConfirmed)
{
    // The final "1\n" is one reply more than there are questions. It must still be unread when the
    // game is over.
    std::istringstream in("32767\n" + repeated("1\n", 3512) + "1\n");
    std::ostringstream out;
    std::ostringstream err;
    // The product passes 32 bits at the tenth prime, 29, yet the game goes on asking about the
    // remaining primes before it gives its verdict.
    EXPECT_EQ(play_game(in, out, err), game_end::no_number_fits);

    const std::string transcript = out.str();
    const std::string first = bound_prompt + prime_question(2) + prime_question(3);
    // 32749 is the largest prime up to 32767. The verdict follows it directly, so no power is
    // asked about once the primes alone are too large.
    const std::string last = prime_question(32749) + no_number_fits;
    // Has to stop the test: with a shorter transcript the subtraction below would wrap around and
    // substr would throw.
    ASSERT_GE(transcript.size(), first.size() + last.size());
    EXPECT_EQ(transcript.substr(0, first.size()), first);
    EXPECT_EQ(transcript.substr(transcript.size() - last.size()), last);
    // Counts a word of the question text, which must occur once in each question and in no other
    // line for the count to be the number of questions.
    std::size_t questions = 0;
    for (std::size_t at = transcript.find("Dellitsya"); at != std::string::npos;
         at = transcript.find("Dellitsya", at + 1))
        ++questions;
    EXPECT_EQ(questions, 3512U);
    EXPECT_EQ(err.str(), "");
    // Stays empty if the game has already taken the extra reply, so the comparison below fails in
    // that case.
    std::string unread;
    in >> unread;
    EXPECT_EQ(unread, "1") << "the game read past its last question";
}

// Records every character written, and for each line how much of the input had been read
// by the time it was written.
class line_recorder : public std::streambuf
{
public:
    // Keeps a reference, so the input buffer must outlive the recorder.
    explicit line_recorder(std::streambuf& input) : input_(input) {}
    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<std::streamoff>& input_read_before() const { return input_read_; }

protected:
    // No put area is ever set, so each character written to the stream arrives here one at a time.
    int_type overflow(int_type ch) override
    {
        // An end-of-file argument carries no character to store. The answer must differ from
        // end-of-file, which would mean failure.
        if (traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::not_eof(ch);
        // An empty line_ means that ch begins a new line. Seeking by 0 from the current position
        // reports how far the input has been read without moving it.
        if (line_.empty())
            input_read_.push_back(input_.pubseekoff(0, std::ios::cur, std::ios::in));
        line_.push_back(traits_type::to_char_type(ch));
        // The line is stored with its line end, so a stored line is never empty. Positions are
        // added at a line's start and lines at its end, so the same index in both vectors means
        // the same line.
        if (traits_type::to_char_type(ch) == '\n') {
            lines_.push_back(line_);
            line_.clear();
        }
        return ch;
    }

private:
    std::streambuf& input_;
    std::string line_;
    std::vector<std::string> lines_;
    std::vector<std::streamoff> input_read_;
};

// Whatever line of a game cannot be written, the game stops there with output_failed and
// reads nothing more: no reply is taken for a question nobody saw.
TEST(GameOutput, StopsAtWhicheverLineCannotBeWritten)
{
    // Between them these games write each kind of line: the prompt, both rejections, both kinds of
    // question, the report and the verdict that no number fits.
    const struct {
        const char* name;
        std::string input;
    } games[] = {
        {"report after power questions", "12\n1\n1\n0\n0\n0\n1\n0\n0\n"},
        {"both rejections", "-1\n3\nx\n1\n0\n0\n"},
        {"no number fits", "29\n" + repeated("1\n", 10)},
    };
    for (const auto& game : games) {
        std::istringstream whole_in(game.input);
        line_recorder recorder(*whole_in.rdbuf());
        std::ostream whole_out(&recorder);
        std::ostringstream whole_err;
        // The undisturbed game supplies the reference for all the runs below, so the test cannot
        // go on if this one fails to write.
        ASSERT_NE(play_game(whole_in, whole_out, whole_err), game_end::output_failed) << game.name;
        const std::vector<std::string>& lines = recorder.lines();

        // All the lines before line k, so its size is the offset at which line k begins.
        std::string written;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            // The line fails at its first character, and again one short of its line end.
            for (const std::size_t into_line : {std::size_t{0}, lines[k].size() - 1}) {
                const std::string where = std::string(game.name) + ", line " +
                                          std::to_string(k + 1) + " failing at character " +
                                          std::to_string(into_line + 1) + ": " + lines[k];
                std::istringstream in(game.input);
                // Room for the earlier lines and into_line characters more. With into_line 0
                // nothing of line k fits; with the line's size less one, everything but its line
                // end does.
                limited_output buffer(written.size() + into_line);
                std::ostream out(&buffer);
                std::ostringstream err;
                EXPECT_EQ(play_game(in, out, err), game_end::output_failed) << where;
                EXPECT_EQ(err.str(), line(game_texts::output_failed)) << where;
                EXPECT_EQ(buffer.text(), written + lines[k].substr(0, into_line)) << where;
                // Compares with the position recorded when line k was begun in the full game, so
                // even one more reply read would show. Asking the buffer directly works even if
                // the stream is in a failed state, where tellg would return -1.
                EXPECT_EQ(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in),
                          recorder.input_read_before()[k])
                    << where;
            }
            // Added after both failing runs, since each of them needs the offset of the line's
            // start.
            written += lines[k];
        }
    }
}

// Hands out its text, then fails every read as a broken device would: the stream library
// turns the failure into the stream's bad state. After many reads it gives up and reports
// the end of the input, so that a game that ignores the bad state fails instead of hanging.
class failing_input : public std::streambuf
{
public:
    explicit failing_input(std::string text) : text_(std::move(text))
    {
        // The get area points into text_, so the string must not be changed or moved from while
        // the buffer is in use.
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    int_type underflow() override
    {
        // Reached once the text is used up. The first 1000 calls throw, and the 1001st and later
        // ones return the end of the input.
        if (++failed_reads_ > 1000)
            return traits_type::eof();
        throw std::ios_base::failure("the device failed");
    }

private:
    std::string text_;
    int failed_reads_ = 0;
};

TEST(GameInput, ReadErrorEndsTheGameAtOnce)
{
    // The trailing blank in the last two inputs ends the final number, so the device fails on the
    // next reply and not in the middle of one. In "12\n1 0 " the replies answer 2 and 3, and the
    // failure meets the question about 5.
    const struct {
        const char* name;
        std::string input;
        std::string out;
    } rows[] = {
        {"at the bound", "", bound_prompt},
        {"after a rejected bound", "40000\n", bound_prompt + bound_rejected + bound_prompt},
        {"in the prime phase", "12\n1 0 ", bound_prompt + prime_questions({2, 3, 5})},
        {"in the power phase", "3\n1 0 1 ",
         bound_prompt + prime_questions({2, 3}) + power_questions(2, 3)},
    };
    for (const auto& row : rows) {
        // A new device for each row, because both the read position and the count of failed reads
        // belong to the object.
        failing_input device(row.input);
        std::istream in(&device);
        std::ostringstream out;
        std::ostringstream err;
        // A failed read is expected to look the same as an ordinary end of input: the same
        // game_end and the same message.
        EXPECT_EQ(play_game(in, out, err), game_end::input_ended) << row.name;
        EXPECT_EQ(out.str(), row.out) << row.name;
        EXPECT_EQ(err.str(), input_ended) << row.name;
    }
}

TEST(GameEnd, StatusAndPause)
{
    struct row {
        game_end end;
        int status;
        bool pauses;
    };
    // Status 0 belongs to reported alone, while the pause also follows no_number_fits, so neither
    // value can be derived from the other. A new game_end value needs a row here.
    const row rows[] = {
        {game_end::reported, 0, true},
        {game_end::no_number_fits, 1, true},
        {game_end::input_ended, 1, false},
        {game_end::output_failed, 1, false},
    };
    for (const row& r : rows) {
        // The number after the comparison tells which row failed, as the loop gives the rows no
        // names.
        EXPECT_EQ(exit_status(r.end), r.status) << static_cast<int>(r.end);
        EXPECT_EQ(pauses_after(r.end), r.pauses) << static_cast<int>(r.end);
    }
}

} // namespace

/*
 * text.h - a program's text: its newlines as "\n" whatever the platform
 * writes, compared with the expected text, told in a few lines where they
 * differ, split into lines and taken as a screen shows it.
 */
#ifndef TEXT_H
#define TEXT_H

#include <memory>
#include <string>
#include <vector>

namespace testing {
class AssertionResult;
}

/*
 * What a program wrote, its newlines as "\n": under PROGRAM_LINE_ENDINGS
 * crlf (settings.h) each "\r\n" becomes "\n", and a newline that came
 * without its "\r" is flagged in the text.
 */
std::string output_text(const std::string &bytes);

/*
 * actual == expected, told in a few lines however long the texts are: on a
 * difference, the line and column where it first is, that line on both
 * sides (a window of it around the difference, control characters
 * escaped), and both lengths.  Comparing long texts with EXPECT_EQ would
 * have GoogleTest print both and build a line diff of them, which for the
 * longest outputs takes gigabytes.
 */
testing::AssertionResult same_text(const std::string &actual, const std::string &expected);

/* Split text into lines at "\n"; a last line without newline is kept. */
std::vector<std::string> split_lines(const std::string &text);

bool ends_with(const std::string &text, const std::string &end);

/* What a terminal shows of text: each newline as carriage return and newline. */
std::string on_screen(const std::string &text);

/*
 * The characters a screen shows: the text without escape sequences (CSI:
 * ESC, '[', parameters, one final letter), blanks or line breaks.  The
 * console of Windows under Wine draws each character between cursor
 * sequences and a blank as a cursor step, so this is what stays the same
 * on every console.
 */
std::string visible(const std::string &screen);

/*
 * visible() of a screen as it grows, each call taking only the bytes that
 * came since the last: a console that draws a character at a time is read
 * in thousands of batches, and taking the whole screen at each would cost
 * the square of its length.  An escape sequence cut off at the end of the
 * screen is taken once the rest of it has come.
 */
class VisibleText {
public:
	/* The characters screen shows; it begins with the screen of the last call. */
	const std::string &of(const std::string &screen);

private:
	size_t taken_ = 0;
	std::string text_;
};

/*
 * The shape of a solution line: a regular expression (ECMAScript, as
 * std::regex reads it) that the whole line must match.  It is compiled,
 * and std::regex instantiated, in text.cpp alone, which keeps the other
 * files quick to build.
 */
class LineShape {
public:
	explicit LineShape(const std::string &pattern);
	bool matches(const std::string &line) const;

private:
	struct Compiled;
	std::shared_ptr<const Compiled> compiled_;
};

#endif

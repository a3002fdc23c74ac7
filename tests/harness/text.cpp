/*
 * text.cpp - turn a platform's newlines into "\n"; find where two texts
 * first differ and show that place, its control characters escaped; split
 * text into lines; take the characters a screen shows.
 */
#include "text.h"

#include "settings.h"

#include <cctype>
#include <cstdio>
#include <gtest/gtest.h>
#include <regex>

namespace {

/* Text for a message: control characters as C escapes, at most width characters from start. */
std::string excerpt(const std::string &text, size_t start, size_t width)
{
	std::string shown;
	for (size_t i = start; i < text.size() && i < start + width && text[i] != '\n'; i++) {
		unsigned char c = static_cast<unsigned char>(text[i]);
		if (c == '\r') {
			shown += "\\r";
		} else if (c < 0x20 || c == 0x7f) {
			char code[8];
			std::snprintf(code, sizeof code, "\\x%02x", c);
			shown += code;
		} else {
			shown += static_cast<char>(c);
		}
	}
	return shown;
}

} // namespace

struct LineShape::Compiled {
	std::regex regex;
};

LineShape::LineShape(const std::string &pattern) : compiled_(std::make_shared<Compiled>(Compiled{ std::regex(pattern) }))
{
}

bool LineShape::matches(const std::string &line) const
{
	return std::regex_match(line, compiled_->regex);
}

std::string output_text(const std::string &bytes)
{
	if (!crlf_line_endings())
		return bytes;
	std::string text;
	for (size_t i = 0; i < bytes.size(); i++) {
		if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
			continue;
		if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
			text += "<newline without carriage return>";
		text += bytes[i];
	}
	return text;
}

testing::AssertionResult same_text(const std::string &actual, const std::string &expected)
{
	if (actual == expected)
		return testing::AssertionSuccess();
	size_t at = 0;
	while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
		at++;
	size_t line = 1;
	size_t line_start = 0;
	for (size_t i = 0; i < at; i++)
		if (expected[i] == '\n') {
			line++;
			line_start = i + 1;
		}
	/* A window of the line that opens a little before the difference. */
	const size_t before = 40;
	size_t from = at - line_start > before ? at - before : line_start;
	return testing::AssertionFailure()
	       << "the texts differ first at line " << line << ", column " << at - line_start + 1 << " (lengths "
	       << actual.size() << " and " << expected.size() << " bytes); from column " << from - line_start + 1
	       << ":\n  actual:   \"" << excerpt(actual, from, 120) << "\"" << (at >= actual.size() ? " (ends here)" : "")
	       << "\n  expected: \"" << excerpt(expected, from, 120) << "\""
	       << (at >= expected.size() ? " (ends here)" : "");
}

std::vector<std::string> split_lines(const std::string &text)
{
	std::vector<std::string> lines;
	size_t start = 0;
	for (size_t newline; (newline = text.find('\n', start)) != std::string::npos; start = newline + 1)
		lines.push_back(text.substr(start, newline - start));
	if (start < text.size())
		lines.push_back(text.substr(start));
	return lines;
}

bool ends_with(const std::string &text, const std::string &end)
{
	return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string on_screen(const std::string &text)
{
	std::string screen;
	for (char c : text) {
		if (c == '\n')
			screen += '\r';
		screen += c;
	}
	return screen;
}

namespace {

bool between(char c, char low, char high)
{
	return c >= low && c <= high;
}

/*
 * The length of the escape sequence at text[at] (CSI: ESC, '[',
 * parameters 0-9 ; ?, intermediates blank to '/', one final byte '@' to
 * '~'), 0 when none begins there, npos when text ends before it does.
 */
size_t escape_sequence_length(const std::string &text, size_t at)
{
	if (text[at] != '\x1b')
		return 0;
	size_t end = at + 1;
	if (end < text.size() && text[end] != '[')
		return 0;
	for (end++; end < text.size() && (between(text[end], '0', '9') || text[end] == ';' || text[end] == '?'); end++)
		;
	for (; end < text.size() && between(text[end], ' ', '/'); end++)
		;
	if (end >= text.size())
		return std::string::npos;
	return between(text[end], '@', '~') ? end + 1 - at : 0;
}

/*
 * Append to text the characters screen shows from taken on, and move
 * taken past them.  An escape sequence cut off at the end is left for a
 * later call, or, when the screen is complete, taken as characters.
 */
void take_visible(const std::string &screen, bool complete, size_t &taken, std::string &text)
{
	while (taken < screen.size()) {
		size_t length = escape_sequence_length(screen, taken);
		if (length == std::string::npos && !complete)
			return;
		if (length != std::string::npos && length > 0) {
			taken += length;
			continue;
		}
		char c = screen[taken++];
		if (!std::isspace(static_cast<unsigned char>(c)))
			text += c;
	}
}

} // namespace

std::string visible(const std::string &screen)
{
	size_t taken = 0;
	std::string text;
	take_visible(screen, true, taken, text);
	return text;
}

const std::string &VisibleText::of(const std::string &screen)
{
	take_visible(screen, false, taken_, text_);
	return text_;
}

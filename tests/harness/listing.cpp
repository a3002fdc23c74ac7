/*
 * listing.cpp - parse numbered solution lines and check their numbering.
 */
#include "listing.h"

#include "text.h"

#include <gtest/gtest.h>

namespace {

/* The runs of decimal digits in text, as numbers, in order. */
std::vector<int> whole_numbers(const std::string &text)
{
	std::vector<int> numbers;
	for (size_t i = 0; i < text.size();) {
		if (text[i] < '0' || text[i] > '9') {
			i++;
			continue;
		}
		int value = 0;
		// Leaves i just past the run, which is why the outer loop has no step of its own: "12 + 3"
		// gives 12, then 3.
		for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++)
			value = value * 10 + (text[i] - '0');
		numbers.push_back(value);
	}
	return numbers;
}

} // namespace

Listing parse_listing(const std::string &out, size_t begin, size_t end, const LineShape &shape, size_t count)
{
	Listing listing;
	// Offsets that don't fit the output, such as npos from a failed find, give an empty listing,
	// which numbered_from_one reports as having no solution lines.
	if (begin > end || end > out.size())
		return listing;
	listing.lines = split_lines(out.substr(begin, end - begin));
	listing.rest = out.substr(end);
	for (const std::string &line : listing.lines) {
		std::vector<int> numbers;
		if (shape.matches(line))
			numbers = whole_numbers(line);
		// Pads or cuts to exactly count places: with count 3, a matching line showing 4 and 7
		// becomes 4, 7, -1.
		numbers.resize(count, -1);
		listing.numbers.push_back(numbers);
	}
	return listing;
}

testing::AssertionResult numbered_from_one(const Listing &listing, const LineShape &shape)
{
	if (listing.lines.empty())
		return testing::AssertionFailure() << "no solution lines";
	for (size_t i = 0; i < listing.lines.size(); i++) {
		if (!shape.matches(listing.lines[i]))
			return testing::AssertionFailure() << "line " << i + 1 << " has another shape: " << listing.lines[i];
		// Reading place 0 needs a listing parsed with a count of at least 1.
		if (listing.numbers[i][0] != static_cast<int>(i) + 1)
			return testing::AssertionFailure() << "line " << i + 1 << " is numbered " << listing.lines[i];
	}
	return testing::AssertionSuccess();
}

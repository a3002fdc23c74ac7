/*
 * purchase100_test.cpp - the purchases of 100 items of five kinds at 2,
 * 1/2, 1/3, 1/4 and 1 apiece for 100, and their count by classes.
 *
 * Every line is parsed back into its five counts, which are priced here in
 * twelfths, exactly; the listing is held against a search over every count
 * with no step or parity assumed, and the closing lines against the marks
 * counted here.
 */
#include "harness.h"

#include <array>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace {

using Purchase = std::array<int, 5>;

const std::string count = "(0|[1-9][0-9]*)";
/* The running number: three digits, zeros in front, or more without. */
const std::string running_number = "([0-9]{3}|[1-9][0-9]{3,})";
const std::regex line_shape("^" + running_number + ": " + count + " " + count + " " + count + " " + count + " " + count +
			    " (\\*?)$");

struct Listing {
	std::vector<std::string> lines;
	std::vector<int> numbers;
	std::vector<Purchase> purchases;
	std::vector<bool> marked;
	std::string rest;	/* from the newline that ends the last line */
};

Listing parse(const std::string &out)
{
	Listing listing;
	if (out.empty() || out[0] != '\n')
		return listing;
	size_t end = out.find("\n\n");
	if (end == std::string::npos)
		return listing;
	listing.lines = split_lines(out.substr(1, end));
	listing.rest = out.substr(end);
	for (const std::string &line : listing.lines) {
		std::smatch match;
		if (!std::regex_match(line, match, line_shape))
			continue;
		listing.numbers.push_back(std::stoi(match[1]));
		Purchase purchase{};
		for (int kind = 0; kind < 5; kind++)
			purchase[kind] = std::stoi(match[2 + kind]);
		listing.purchases.push_back(purchase);
		listing.marked.push_back(match[7] == "*");
	}
	return listing;
}

/* 100 items for 100 at 2, 1/2, 1/3, 1/4 and 1: in twelfths, 1200 for 1200. */
bool is_purchase(int a, int b, int c, int d, int e)
{
	return a + b + c + d + e == 100 && 24 * a + 6 * b + 4 * c + 3 * d + 12 * e == 1200;
}

class Purchase100 : public testing::Test {
protected:
	static void SetUpTestSuite() { listing = parse(output_of("purchase100")); }
	static Listing listing;
};

Listing Purchase100::listing;

TEST_F(Purchase100, EveryLineHasTheExactShapeAndARunningNumber)
{
	ASSERT_GT(listing.lines.size(), 1000u) << "the output does not open with a newline, or is short";
	for (const std::string &line : listing.lines)
		EXPECT_TRUE(std::regex_match(line, line_shape)) << line;
	ASSERT_EQ(listing.numbers.size(), listing.lines.size());
	for (size_t i = 0; i < listing.numbers.size(); i++)
		ASSERT_EQ(listing.numbers[i], static_cast<int>(i) + 1) << listing.lines[i];
	EXPECT_EQ(listing.lines[998].substr(0, 5), "999: ");
	EXPECT_EQ(listing.lines[999].substr(0, 6), "1000: ");
}

TEST_F(Purchase100, ListsTheKnownLines)
{
	ASSERT_GT(listing.lines.size(), 1000u);
	EXPECT_EQ(listing.lines[0], "001: 4 1 3 2 90 *");
	EXPECT_EQ(listing.lines[1], "002: 5 3 3 2 87 *");
	EXPECT_EQ(listing.lines[2], "003: 6 1 6 2 85 *");
	EXPECT_EQ(listing.lines[3], "004: 6 2 3 4 85 ");
	EXPECT_EQ(listing.lines[998], "999: 28 24 6 16 26 ");
	size_t last = listing.lines.size();
	EXPECT_EQ(listing.lines[last - 2], std::to_string(last - 1) + ": 42 1 6 50 1 *");
	EXPECT_EQ(listing.lines[last - 1], std::to_string(last) + ": 42 2 3 52 1 ");
}

TEST_F(Purchase100, EveryLineIsAPurchaseWithEveryKindInAscendingOrder)
{
	for (size_t i = 0; i < listing.purchases.size(); i++) {
		const Purchase &p = listing.purchases[i];
		for (int n : p)
			EXPECT_GE(n, 1) << listing.lines[i];
		EXPECT_TRUE(is_purchase(p[0], p[1], p[2], p[3], p[4])) << listing.lines[i];
		/* Ascending in (a, b, c, d), strictly: no purchase twice. */
		if (i > 0) {
			const Purchase &before = listing.purchases[i - 1];
			EXPECT_LT(std::vector<int>(before.begin(), before.begin() + 4),
				  std::vector<int>(p.begin(), p.begin() + 4))
				<< listing.lines[i];
		}
	}
}

TEST_F(Purchase100, ListsEveryPurchase)
{
	int purchases = 0;
	for (int a = 1; a <= 100; a++)
		for (int b = 1; a + b <= 100; b++)
			for (int c = 1; a + b + c <= 100; c++)
				for (int d = 1; a + b + c + d < 100; d++)
					purchases += is_purchase(a, b, c, d, 100 - a - b - c - d);
	EXPECT_EQ(static_cast<int>(listing.purchases.size()), purchases);
}

TEST_F(Purchase100, MarksTheLinesWithAnOddSecondCount)
{
	for (size_t i = 0; i < listing.purchases.size(); i++)
		EXPECT_EQ(listing.marked[i], listing.purchases[i][1] % 2 == 1) << listing.lines[i];
}

/*
 * The tally line and both class counts show the marked and the unmarked
 * lines, in that order; nothing follows the last number.
 */
TEST_F(Purchase100, ClosesWithTheClassCounts)
{
	int marked = 0;
	for (bool mark : listing.marked)
		marked += mark;
	std::string odd = std::to_string(marked);
	std::string even = std::to_string(listing.marked.size() - marked);
	EXPECT_EQ(listing.rest, "\n\n" + odd + "   " + even + "\n\n Abu Kamil method :" + "\n\n*** " + odd + "  " + even +
					"\n\n*** " + odd + "  " + even);
}

} // namespace

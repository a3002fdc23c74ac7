/*
 * purchase100_test.cpp - the purchases of 100 items of five kinds at 2,
 * 1/2, 1/3, 1/4 and 1 apiece for 100, and their count by classes.
 *
 * Every line is parsed back into its five counts, which are priced here in
 * twelfths, exactly; the listing is held against a search over every count
 * with no step or parity assumed, and the closing lines against the marks
 * counted here.
 */
#include "harness/expected_output.h"
#include "harness/listing.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

using Purchase = std::array<int, 5>;

/* The running number: three digits, zeros in front, or more without. */
const std::string running_number = "([0-9]{3}|[1-9][0-9]{3,})";
const LineShape line_shape("^" + running_number + ": " + whole_number + " " + whole_number + " " + whole_number + " " +
			    whole_number + " " + whole_number + " \\*?$");

/*
 * Each line opens with the newline that ends the one before: the first
 * character of the output is a newline, and the lines end where the first
 * empty line begins.
 */
Listing parse(const std::string &out)
{
	if (out.empty() || out[0] != '\n')
		return {};
	size_t end = out.find("\n\n");
	return parse_listing(out, 1, end == std::string::npos ? 1 : end, line_shape, 6);
}

Purchase purchase_of(const std::vector<int> &numbers)
{
	Purchase purchase{};
	std::copy(numbers.begin() + 1, numbers.end(), purchase.begin());
	return purchase;
}

/* 100 items for 100 at 2, 1/2, 1/3, 1/4 and 1: in twelfths, 1200 for 1200. */
bool is_purchase(int a, int b, int c, int d, int e)
{
	return a + b + c + d + e == 100 && 24 * a + 6 * b + 4 * c + 3 * d + 12 * e == 1200;
}

class Purchase100 : public ProgramListing<Purchase> {
protected:
	Purchase100() : ProgramListing("purchase100", parse, purchase_of) {}

	void SetUp() override
	{
		ProgramListing::SetUp();
		for (const std::string &line : listing.lines)
			marked.push_back(!line.empty() && line.back() == '*');
	}
	std::vector<bool> marked;
};

TEST_F(Purchase100, EveryLineHasTheExactShapeAndARunningNumber)
{
	EXPECT_EQ(output_of("purchase100").substr(0, 6), "\n001: ") << "the output opens with an empty line";
	EXPECT_TRUE(numbered_from_one(listing, line_shape));
	ASSERT_GT(listing.lines.size(), 1000u);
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
	for (size_t i = 0; i < solutions.size(); i++) {
		const Purchase &p = solutions[i];
		for (int n : p)
			ASSERT_GE(n, 1) << listing.lines[i];
		ASSERT_TRUE(is_purchase(p[0], p[1], p[2], p[3], p[4])) << listing.lines[i];
		/* Ascending in (a, b, c, d), strictly: no purchase twice. */
		if (i > 0) {
			const Purchase &before = solutions[i - 1];
			ASSERT_LT(std::vector<int>(before.begin(), before.begin() + 4),
				  std::vector<int>(p.begin(), p.begin() + 4))
				<< listing.lines[i];
		}
	}
}

TEST_F(Purchase100, ListsEveryPurchase)
{
	int found = 0;
	for (int a = 1; a <= 100; a++)
		for (int b = 1; a + b <= 100; b++)
			for (int c = 1; a + b + c <= 100; c++)
				for (int d = 1; a + b + c + d < 100; d++)
					found += is_purchase(a, b, c, d, 100 - a - b - c - d);
	EXPECT_EQ(static_cast<int>(solutions.size()), found);
}

TEST_F(Purchase100, MarksTheLinesWithAnOddSecondCount)
{
	for (size_t i = 0; i < solutions.size(); i++)
		ASSERT_EQ(marked[i], solutions[i][1] % 2 == 1) << listing.lines[i];
}

/*
 * The tally line and both class counts show the marked and the unmarked
 * lines, in that order; nothing follows the last number.
 */
TEST_F(Purchase100, ClosesWithTheClassCounts)
{
	int marks = 0;
	for (bool mark : marked)
		marks += mark;
	std::string odd = std::to_string(marks);
	std::string even = std::to_string(static_cast<int>(marked.size()) - marks);
	EXPECT_EQ(listing.rest, "\n\n" + odd + "   " + even + "\n\n Abu Kamil method :" + "\n\n*** " + odd + "  " + even +
					"\n\n*** " + odd + "  " + even);
}

} // namespace

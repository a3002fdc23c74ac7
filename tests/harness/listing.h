/*
 * listing.h - a program's numbered solution lines, parsed back into the
 * whole numbers they show, and the fixture of a program's listing cases.
 */
#ifndef LISTING_H
#define LISTING_H

#include "expected_output.h"
#include "text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

/* A whole number as the programs write it: decimal, no sign, no leading zero. */
inline const std::string whole_number = "(0|[1-9][0-9]*)";

struct Listing {
	std::vector<std::string> lines;		/* the solution lines, without newlines */
	/*
	 * The whole numbers of each line, in order, the running number
	 * first; a line of another shape has -1 in every place, which no
	 * check of the numbers lets through.
	 */
	std::vector<std::vector<int>> numbers;
	std::string rest;			/* what follows the solution lines */
};

/*
 * The lines of out from begin up to end, each expected to match shape and
 * to show count whole numbers; what follows end is kept as the rest.
 */
Listing parse_listing(const std::string &out, size_t begin, size_t end, const LineShape &shape, size_t count);

/* Every line has the shape, and the running numbers go 1, 2, 3, ... */
testing::AssertionResult numbered_from_one(const Listing &listing, const LineShape &shape);

/*
 * The fixture of a program's listing cases: in each case's SetUp, where a
 * run that cannot start fails the case, the program's plain-run output
 * parsed by parse, and each line's numbers made a Solution by solution_of.
 * A program's fixture names the three:
 *
 *	class Partition16 : public ProgramListing<Partition> {
 *	protected:
 *		Partition16() : ProgramListing("partition16", parse, partition_of) {}
 *	};
 */
template <typename Solution>
class ProgramListing : public testing::Test {
protected:
	using Parse = Listing (*)(const std::string &out);
	using SolutionOf = Solution (*)(const std::vector<int> &numbers);

	ProgramListing(const char *program, Parse parse, SolutionOf solution_of)
		: program_(program), parse_(parse), solution_of_(solution_of)
	{
	}

	void SetUp() override
	{
		listing = parse_(output_of(program_));
		for (const std::vector<int> &numbers : listing.numbers)
			solutions.push_back(solution_of_(numbers));
	}

	Listing listing;
	std::vector<Solution> solutions;

private:
	const char *program_;
	Parse parse_;
	SolutionOf solution_of_;
};

#endif

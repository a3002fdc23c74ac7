/*
 * listing.h - a program's numbered solution lines, parsed back into the
 * whole numbers they show.
 */
#ifndef LISTING_H
#define LISTING_H

#include "text.h"

#include <string>
#include <vector>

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

#endif

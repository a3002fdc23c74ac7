/*
 * subsets36 - list the sets of six distinct numbers from 0..35 with sum 105.
 *
 * The numbers 0 to 35 add up to 630, and 105 is a sixth of that.  The sets
 * are built smallest number first by a recursive search: each call adds a
 * number above the one before, and a set of six is printed when its sum is
 * 105.  A partial set whose sum has already reached 105 is not extended,
 * since every further number adds at least 1.  Because every choice counts
 * upward, the sets come out in ascending lexicographic order, each once.
 */
#include "console.h"

#include <cstdio>

namespace {

const int LARGEST = 35;		/* the numbers 0 to 35 */
const int LAST_DEPTH = 5;	/* depths 0 to 5 choose the six numbers */

int target_sum;
int solution_count;

/*
 * Slot depth + 1 holds the number chosen at depth 0 to 4; slot 0 is not
 * used.  The sixth number is never stored: it is the deepest call's own.
 */
int chosen_numbers[LAST_DEPTH + 1];

/*
 * last_number is the newest and largest number of the partial set, chosen
 * at depth (0 for the smallest); running_sum includes it.
 */
void search_subsets(int last_number, int depth, int running_sum)
{
	if (depth == LAST_DEPTH && running_sum == target_sum) {
		solution_count++;
		std::printf("%d : ", solution_count);
		for (int slot = 1; slot <= LAST_DEPTH; slot++)
			std::printf("%d ", chosen_numbers[slot]);
		std::printf("%d \n", last_number);
		return;
	}
	if (depth < LAST_DEPTH && running_sum < target_sum) {
		/*
		 * Every next number up to 35 is tried, even one that takes
		 * the sum past the target: that call ends at once, as a set
		 * of six whose sum is not the target, or as a partial set
		 * whose sum is too big already.  The slot takes the same
		 * number before each call, since the calls below write only
		 * higher slots.
		 */
		for (int next = last_number + 1; next <= LARGEST; next++) {
			chosen_numbers[depth + 1] = last_number;
			search_subsets(next, depth + 1, running_sum + next);
		}
	}
}

} // namespace

int main()
{
	console_begin();
	target_sum = 105;

	/*
	 * A set whose smallest number is f sums to at least f + (f + 1) + ...
	 * + (f + 5) = 6f + 15, so f is at most (105 - 15) / 6 = 15, which is
	 * also 105 / 7.
	 */
	for (int first = 0; first <= target_sum / 7; first++)
		search_subsets(first, 0, first);

	std::printf(" ******  %d  ******", solution_count);
	return console_end();
}

/*
 * purchase100 - buy 100 items of five kinds for 100, Abu Kamil's problem.
 *
 * The five kinds cost 2, 1/2, 1/3, 1/4 and 1 apiece; a purchase takes a,
 * b, c, d and e items of them, at least one of each, 100 items in all, for
 * a price of exactly 100.  Prices are counted in half-units, in which the
 * whole purchase costs 200:
 *
 *	4a + b + 2(c / 3) + d / 2 + 2e = 200,	e = 100 - a - b - c - d.
 *
 * In whole units the price is 2a + b/2 + c/3 + d/4 + e = 100, which
 * multiplied by 12 reads 24a + 6b + 4c + 3d + 12e = 1200; modulo 3 only
 * 4c is left, so c is a multiple of 3, and modulo 2 only 3d, so d is
 * even.  The search therefore steps c by 3 and d by 2, and both
 * divisions above are exact.  Each solution is one numbered line; a line
 * is marked "*" when b is odd.
 *
 * The second section counts the same solutions again without a search over
 * a or e.  The price condition minus the item condition gives
 * a = b/2 + 2c/3 + 3d/4, which is whole exactly when 3 divides c and either
 * b is odd and d leaves 2 on division by 4 (the odd class) or b is even
 * and 4 divides d (the even class); the purchase is one when the first four
 * counts, 3b/2 + 5c/3 + 7d/4 items, leave room for e of at least 1.  Each
 * class is counted twice, one line of the two counts after the other: the
 * odd class first in half-items (twice the number of items, so that each
 * term is whole) and then in whole items, its two fractional terms joined
 * in one quotient; the even class, whose terms are whole, by the same
 * test both times.
 */
#include "console.h"

#include <cstdio>

int main()
{
	console_begin();

	/*
	 * The search.  The lowest counts of b, c and d are 1, 3 and 2, and e
	 * is at least 1, so a is at most 100 - 1 - 3 - 2 - 1 = 93, and each
	 * upper bound below leaves the same room for the counts after it.
	 */
	int solution_count = 0;
	int odd_tally = 0;
	int even_tally = 0;

	for (int a = 1; a <= 93; a++) {
		for (int b = 1; b <= 94 - a; b++) {
			int b_parity = b % 2;
			for (int c = 3; c <= 97 - a - b; c += 3) {
				for (int d = 2; d <= 99 - a - b - c; d += 2) {
					int e = 100 - a - b - c - d;
					int price = 4 * a + b + 2 * (c / 3) + d / 2 + 2 * e;
					if (price != 200)
						continue;
					solution_count++;
					std::printf("\n%3.3d: %d %d %d %d %d ", solution_count, a, b, c, d, e);
					if (b_parity == 1)
						odd_tally++;
					else
						even_tally++;
					/*
					 * b + d / 2 is even in every solution, so d
					 * leaves 2 on division by 4 exactly when b
					 * is odd.
					 */
					if (d % 4 == 2 && b_parity == 1)
						std::putchar('*');
				}
			}
		}
	}
	std::printf("\n\n%d   %d", odd_tally, even_tally);

	/*
	 * The count by classes.  Each range runs from the smallest value of
	 * its class to the largest that a solution of that class takes.
	 */
	std::printf("\n\n Abu Kamil method :");
	int odd_count = 0;
	int even_count = 0;

	/* Odd class in half-items: twice 3b/2 + 5c/3 + 7d/4, below 200. */
	for (int b = 1; b <= 59; b += 2)
		for (int c = 3; c <= 54; c += 3)
			for (int d = 2; d <= 50; d += 4)
				if (3 * b + (10 * c) / 3 + (14 * d) / 4 < 200)
					odd_count++;
	/* Even class: every term whole, below 100 items. */
	for (int b = 2; b <= 58; b += 2)
		for (int c = 3; c <= 51; c += 3)
			for (int d = 4; d <= 52; d += 4)
				if ((3 * b) / 2 + (5 * c) / 3 + (7 * d) / 4 < 100)
					even_count++;
	std::printf("\n\n*** %d  %d", odd_count, even_count);

	odd_count = 0;
	even_count = 0;
	/* Odd class in whole items: 3b/2 + 7d/4 joined as (6b + 7d) / 4. */
	for (int b = 1; b <= 59; b += 2)
		for (int c = 3; c <= 54; c += 3)
			for (int d = 2; d <= 50; d += 4)
				if ((5 * c) / 3 + (6 * b + 7 * d) / 4 < 100)
					odd_count++;
	/*
	 * The even class again, by the same loops and the same test as the
	 * first line's.  The repeat is deliberate and must stay: each line's
	 * pair is counted afresh from zero, so that the second line is a
	 * count made again, not the first line's figure printed twice.
	 */
	for (int b = 2; b <= 58; b += 2)
		for (int c = 3; c <= 51; c += 3)
			for (int d = 4; d <= 52; d += 4)
				if ((3 * b) / 2 + (5 * c) / 3 + (7 * d) / 4 < 100)
					even_count++;
	std::printf("\n\n*** %d  %d", odd_count, even_count);

	return console_end();
}

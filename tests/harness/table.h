/*
 * table.h - the scaffolding of the tables of cases, written once.  A row
 * is a struct whose first field is its name, then the fields that make
 * its case; a case of a table is a program with a row, named
 * program_row (partition16_letter).  A fixture gives its program() and
 * row(); INSTANTIATE_PROGRAM_TABLE makes the cases of a table under the
 * prefix Programs, INSTANTIATE_HARNESS_TABLE those of the harness's own
 * under Harness.
 *
 * A table is made by one of the functions below, from rows in an array:
 * every program with each row, the quickest alone with each row (the
 * cases where the program does not matter and a whole search in each
 * would cost for nothing), or the programs with a short output.  A table
 * of the harness's own, with no program, names its cases by the row
 * alone.
 */
#ifndef TABLE_H
#define TABLE_H

#include "settings.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

/* A case of a table: a program, or none, with a row (whose first field is const char *name). */
template <typename R>
struct TableCase {
	std::string program;
	R row;
};

/* The one way a case is shown, in GoogleTest's messages and in its name. */
template <typename R>
void PrintTo(const TableCase<R> &one, std::ostream *out)
{
	if (!one.program.empty())
		*out << one.program << "_";
	*out << one.row.name;
}

/* The fixture of a table whose cases are TableCase<R>, on top of Base. */
template <typename R, typename Base = testing::Test>
class Table : public Base, public testing::WithParamInterface<TableCase<R>> {
protected:
	const std::string &program() const { return this->GetParam().program; }
	const R &row() const { return this->GetParam().row; }
};

/* The fixture of a case that holds for each program, with no row of its own. */
template <typename Base = testing::Test>
class EachProgram : public Base, public testing::WithParamInterface<std::string> {
protected:
	const std::string &program() const { return this->GetParam(); }
};

template <typename R, std::size_t count>
std::vector<TableCase<R>> programs_with(const std::vector<std::string> &programs, const R (&rows)[count])
{
	std::vector<TableCase<R>> table;
	for (const std::string &program : programs)
		for (const R &row : rows)
			table.push_back({ program, row });
	return table;
}

template <typename R, std::size_t count>
std::vector<TableCase<R>> every_program_with(const R (&rows)[count])
{
	return programs_with(all_programs, rows);
}

template <typename R, std::size_t count>
std::vector<TableCase<R>> quickest_program_with(const R (&rows)[count])
{
	return programs_with({ quickest_program }, rows);
}

template <typename R, std::size_t count>
std::vector<TableCase<R>> short_output_programs_with(const R (&rows)[count])
{
	return programs_with(short_output_programs, rows);
}

/* Every program with each of every_row, then the quickest with each of quick_row. */
template <typename R, std::size_t every_count, std::size_t quick_count>
std::vector<TableCase<R>> every_program_and_quickest_with(const R (&every_row)[every_count],
							   const R (&quick_row)[quick_count])
{
	std::vector<TableCase<R>> table = every_program_with(every_row);
	for (const TableCase<R> &one : quickest_program_with(quick_row))
		table.push_back(one);
	return table;
}

/* The rows alone, for a table of the harness's own. */
template <typename R, std::size_t count>
std::vector<TableCase<R>> harness_rows(const R (&rows)[count])
{
	return programs_with({ "" }, rows);
}

/* The name of each case: the program alone, or as PrintTo shows the case. */
struct CaseName {
	std::string operator()(const testing::TestParamInfo<std::string> &info) const { return info.param; }
	template <typename R>
	std::string operator()(const testing::TestParamInfo<TableCase<R>> &info) const
	{
		return testing::PrintToString(info.param);
	}
};

/* The cases of suite, one for each of cases (a table above, or a list of programs), under Programs. */
#define INSTANTIATE_PROGRAM_TABLE(suite, cases) \
	INSTANTIATE_TEST_SUITE_P(Programs, suite, testing::ValuesIn(cases), CaseName())

/* The cases of a table of the harness's own (harness_rows), under Harness. */
#define INSTANTIATE_HARNESS_TABLE(suite, cases) \
	INSTANTIATE_TEST_SUITE_P(Harness, suite, testing::ValuesIn(cases), CaseName())

#endif

/*
 * terminal_settings.cpp - compare two sets of terminal settings, and name
 * the flags and control characters in which they differ.
 */
#include "terminal_settings.h"

#include <cstddef>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// Compares two termios values and puts every difference found into one message. same_settings
// passes each of the four flag words to flags_differ with the table that names its bits, joins the
// parts that are not empty, then walks c_cc by subscript. The tables only supply names: a bit or
// character missing from them still fails the comparison, told by its hex value or its number.
struct Named {
	unsigned long value;
	const char *name;
};

// The # operator takes the argument unexpanded, so the name is the macro's spelling, such as
// ICANON, and not its number.
#define NAMED(x) { static_cast<unsigned long>(x), #x }

const Named input_flags[] = {
	NAMED(IGNBRK), NAMED(BRKINT), NAMED(IGNPAR), NAMED(PARMRK), NAMED(INPCK), NAMED(ISTRIP),
	NAMED(INLCR),  NAMED(IGNCR),  NAMED(ICRNL),  NAMED(IXON),   NAMED(IXANY), NAMED(IXOFF),
#ifdef IMAXBEL
	NAMED(IMAXBEL),
#endif
#ifdef IUTF8
	NAMED(IUTF8),
#endif
};

const Named output_flags[] = {
	NAMED(OPOST), NAMED(ONLCR), NAMED(OCRNL), NAMED(ONOCR), NAMED(ONLRET),
};

// The character size is a field of several bits, not a flag, so a change there is told as hex
// bits.
const Named control_flags[] = {
	NAMED(CSTOPB), NAMED(CREAD), NAMED(PARENB), NAMED(PARODD), NAMED(HUPCL), NAMED(CLOCAL),
};

const Named local_flags[] = {
	NAMED(ISIG),   NAMED(ICANON), NAMED(ECHO),	 NAMED(ECHOE), NAMED(ECHOK),
	NAMED(ECHONL), NAMED(NOFLSH), NAMED(TOSTOP), NAMED(IEXTEN),
#ifdef ECHOCTL
	NAMED(ECHOCTL),
#endif
#ifdef ECHOKE
	NAMED(ECHOKE),
#endif
};

// These values are subscripts into c_cc, not bit masks.
const Named control_characters[] = {
	NAMED(VINTR), NAMED(VQUIT), NAMED(VERASE), NAMED(VKILL), NAMED(VEOF),	NAMED(VEOL),
	NAMED(VMIN),  NAMED(VTIME), NAMED(VSTART), NAMED(VSTOP), NAMED(VSUSP),
};

#undef NAMED

std::string hex(unsigned long value)
{
	// Room for a 64-bit value: "0x", 16 digits and the closing null take 19.
	char text[24];
	std::snprintf(text, sizeof text, "%#lx", value);
	return text;
}

/* "c_lflag lost ICANON ECHO, gained TOSTOP", or nothing when the flags are the same. */
template <std::size_t count>
std::string flags_differ(const char *field, unsigned long actual, unsigned long expected, const Named (&flags)[count])
{
	if (actual == expected)
		return "";
	std::string lost;
	std::string gained;
	// Starts as all differing bits, and each named flag is cleared below: 0x5 against 0x6 gives
	// 0x3, and what no table entry covers remains.
	unsigned long unnamed = actual ^ expected;
	for (const Named &flag : flags) {
		if ((expected & flag.value) && !(actual & flag.value))
			lost += std::string(" ") + flag.name;
		if ((actual & flag.value) && !(expected & flag.value))
			gained += std::string(" ") + flag.name;
		unnamed &= ~flag.value;
	}
	std::string told = std::string(field);
	if (!lost.empty())
		told += " lost" + lost;
	if (!gained.empty())
		told += (lost.empty() ? " gained" : ", gained") + gained;
	if (unnamed != 0)
		told += std::string(lost.empty() && gained.empty() ? "" : ",") + " bits " + hex(unnamed) + " differ (" +
			hex(actual) + ", not " + hex(expected) + ")";
	return told;
}

} // namespace

testing::AssertionResult same_settings(const struct termios &actual, const struct termios &expected)
{
	const std::string differences[] = {
		flags_differ("c_iflag", actual.c_iflag, expected.c_iflag, input_flags),
		flags_differ("c_oflag", actual.c_oflag, expected.c_oflag, output_flags),
		flags_differ("c_cflag", actual.c_cflag, expected.c_cflag, control_flags),
		flags_differ("c_lflag", actual.c_lflag, expected.c_lflag, local_flags),
	};
	std::string told;
	for (const std::string &difference : differences)
		if (!difference.empty())
			told += (told.empty() ? "" : "; ") + difference;
	for (std::size_t i = 0; i < sizeof actual.c_cc / sizeof actual.c_cc[0]; i++) {
		if (actual.c_cc[i] == expected.c_cc[i])
			continue;
		std::string name = "c_cc[" + std::to_string(i) + "]";
		// No break on a match: where a system gives VEOF and VMIN one subscript, the later entry,
		// VMIN, names it.
		for (const Named &character : control_characters)
			if (character.value == i)
				name = std::string("c_cc[") + character.name + "]";
		told += (told.empty() ? "" : "; ") + name + " " + std::to_string(actual.c_cc[i]) + ", not " +
			std::to_string(expected.c_cc[i]);
	}
	if (told.empty())
		return testing::AssertionSuccess();
	return testing::AssertionFailure() << "the settings differ: " << told;
}

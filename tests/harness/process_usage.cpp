/*
 * process_usage.cpp - a process's processor time and context switches,
 * read from /proc.
 */
#include "process_usage.h"

#include "descriptor.h"

#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

double cpu_seconds_of(pid_t pid)
{
	std::string path = "/proc/" + std::to_string(pid) + "/stat";
	Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
	if (!file.is_open())
		return -1;
	/*
	 * After the command's name in parentheses, which may hold blanks and
	 * parentheses: the state and ten fields more, then utime and stime, in
	 * clock ticks.
	 */
	std::string stat = contents(file.get());
	size_t name_end = stat.rfind(')');
	if (name_end == std::string::npos)
		return -1;
	std::istringstream fields(stat.substr(name_end + 1));
	std::string field;
	unsigned long long user = 0;
	unsigned long long system = 0;
	for (int i = 1; i <= 11 && fields >> field; i++)
		;
	if (!(fields >> user >> system))
		return -1;
	return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long long context_switches_of(pid_t pid)
{
	std::string path = "/proc/" + std::to_string(pid) + "/status";
	Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
	if (!file.is_open())
		return -1;
	/* The lines "voluntary_ctxt_switches:" and "nonvoluntary_ctxt_switches:". */
	std::istringstream lines(contents(file.get()));
	long long switches = -1;
	for (std::string line; std::getline(lines, line);) {
		size_t colon = line.find(':');
		if (colon == std::string::npos)
			continue;
		std::string field = line.substr(0, colon);
		if (field != "voluntary_ctxt_switches" && field != "nonvoluntary_ctxt_switches")
			continue;
		switches = (switches < 0 ? 0 : switches) + std::stoll(line.substr(colon + 1));
	}
	return switches;
}

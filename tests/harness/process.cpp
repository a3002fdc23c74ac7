/*
 * process.cpp - start programs by fork and exec with the standard streams
 * put in place, hold their descriptors and wait for their end.
 */
#include "process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/* The command that runs a program: the launcher's words, then its path. */
std::vector<std::string> command_for(const std::string &path, const std::vector<std::string> &arguments)
{
	std::vector<std::string> command = launcher_words();
	command.push_back(path);
	command.insert(command.end(), arguments.begin(), arguments.end());
	return command;
}

/*
 * In the child: put the standard streams in place and become the program.
 * Each stream's descriptor is first copied above the standard ones, so
 * that putting one in place cannot overwrite another (a test runner
 * started without a standard stream hands that number to the next
 * descriptor opened); dup2 then always makes a new descriptor, which is
 * kept open across exec.
 */
[[noreturn]] void become_program(const std::vector<char *> &argv, const StandardStreams &streams,
				 const StartOptions &options)
{
	setsid();
	if (options.controlling_terminal >= 0)
		ioctl(options.controlling_terminal, TIOCSCTTY, 0);
	int sources[] = { streams.input, streams.output, streams.error };
	for (int &fd : sources)
		if (fd >= 0 && fd <= STDERR_FILENO)
			fd = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
	for (int target = STDIN_FILENO; target <= STDERR_FILENO; target++) {
		if (sources[target] >= 0)
			dup2(sources[target], target);
		else
			close(target);
	}
	for (int signal_number : { SIGPIPE, SIGTERM, SIGHUP, SIGINT, SIGQUIT })
		signal(signal_number, signal_number == options.ignored_signal ? SIG_IGN : SIG_DFL);
	struct rlimit no_core = { 0, 0 };
	setrlimit(RLIMIT_CORE, &no_core);
	if (options.before_start)
		options.before_start();
	execvp(argv[0], argv.data());
	std::string why = std::string("cannot execute ") + argv[0] + ": " + std::strerror(errno) + "\n";
	if (write(STDERR_FILENO, why.data(), why.size()) < 0)
		_exit(127);
	_exit(127);
}

/*
 * Append the program file's path to the file PROGRAM_LAUNCH_LOG names, if
 * any, as one line written at once, so that test processes writing side
 * by side never mix their lines.
 */
void note_launch(const std::string &path)
{
	std::string log = launch_log();
	if (log.empty())
		return;
	Descriptor file(open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
	if (!file.is_open())
		setup_failed("open " + log);
	std::string line = path + "\n";
	if (write(file.get(), line.data(), line.size()) != static_cast<ssize_t>(line.size()))
		setup_failed("write " + log);
}

} // namespace

std::string program_path(const std::string &name)
{
	std::string path = program_file(name);
	if (path[0] == '/')
		return path;
	std::vector<char> here(4096);
	if (getcwd(here.data(), here.size()) == nullptr)
		setup_failed("getcwd");
	return std::string(here.data()) + "/" + path;
}

SetupFailure::SetupFailure(const std::string &call, int error)
	: std::runtime_error(call + " failed: " + std::strerror(error))
{
}

void setup_failed(const std::string &call)
{
	throw SetupFailure(call, errno);
}

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept
{
	if (this != &other) {
		reset(other.fd_);
		other.fd_ = -1;
	}
	return *this;
}

void Descriptor::reset(int fd)
{
	if (fd_ >= 0)
		close(fd_);
	fd_ = fd;
}

void set_close_on_exec(int fd)
{
	if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0)
		setup_failed("fcntl F_SETFD");
}

void set_non_blocking(int fd)
{
	int flags = fcntl(fd, F_GETFL);
	if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
		setup_failed("fcntl F_SETFL");
}

Pipe make_pipe()
{
	int ends[2];
	if (pipe(ends) != 0)
		setup_failed("pipe");
	Pipe made{ Descriptor(ends[0]), Descriptor(ends[1]) };
	set_close_on_exec(made.read.get());
	set_close_on_exec(made.write.get());
	return made;
}

Descriptor open_file(const char *path, int flags)
{
	Descriptor file(open(path, flags | O_CLOEXEC));
	if (!file.is_open())
		setup_failed(std::string("open ") + path);
	return file;
}

Descriptor temporary_file()
{
	char path[] = "/tmp/harness-output-XXXXXX";
	Descriptor file(mkstemp(path));
	if (!file.is_open())
		setup_failed("mkstemp");
	unlink(path);
	set_close_on_exec(file.get());
	return file;
}

bool read_ready(int fd, std::string &buffer)
{
	char chunk[4096];
	for (;;) {
		/* Read only what is there, so that a blocking descriptor never holds the test. */
		struct pollfd ready = { fd, POLLIN, 0 };
		int polled = poll(&ready, 1, 0);
		if (polled < 0 && errno == EINTR)
			continue;
		if (polled == 0)
			return true;
		ssize_t got = read(fd, chunk, sizeof chunk);
		if (got > 0)
			buffer.append(chunk, static_cast<size_t>(got));
		else if (got < 0 && errno == EINTR)
			continue;
		else
			return got < 0 && errno == EAGAIN;
	}
}

std::string contents(int fd)
{
	std::string text;
	char chunk[4096];
	ssize_t got;
	while ((got = pread(fd, chunk, sizeof chunk, static_cast<off_t>(text.size()))) > 0)
		text.append(chunk, static_cast<size_t>(got));
	return text;
}

void show_error_output(const std::string &name, const std::string &err)
{
	if (!err.empty())
		std::cerr << name << " wrote on standard error:\n" << err << (err.back() == '\n' ? "" : "\n");
}

Child::~Child()
{
	kill_and_reap();
}

Child::Child(Child &&other) noexcept
	: pid_(other.pid_), reaped_(other.reaped_), exited_(other.exited_), exit_status_(other.exit_status_),
	  signal_(other.signal_)
{
	other.pid_ = -1;
}

Child &Child::operator=(Child &&other) noexcept
{
	if (this != &other) {
		kill_and_reap();
		pid_ = other.pid_;
		reaped_ = other.reaped_;
		exited_ = other.exited_;
		exit_status_ = other.exit_status_;
		signal_ = other.signal_;
		other.pid_ = -1;
	}
	return *this;
}

void Child::kill_and_reap()
{
	if (send(SIGKILL))
		wait();
}

/*
 * Only a process that is not this one's child fails waitpid here (other
 * than by EINTR): there is nothing left to wait for.
 */
bool Child::reap(bool wait_for_end)
{
	if (pid_ <= 0 || reaped_)
		return true;
	int status = 0;
	pid_t found;
	while ((found = waitpid(pid_, &status, wait_for_end ? 0 : WNOHANG)) < 0 && errno == EINTR)
		;
	if (found == pid_) {
		reaped_ = true;
		exited_ = WIFEXITED(status);
		exit_status_ = exited_ ? WEXITSTATUS(status) : -1;
		signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
	} else if (found < 0) {
		reaped_ = true;
	}
	return reaped_;
}

bool Child::send(int signal_number)
{
	if (pid_ <= 0 || reaped_)
		return false;
	return kill(pid_, signal_number) == 0;
}

double Child::cpu_seconds()
{
	return ended() ? -1 : cpu_seconds_of(pid_);
}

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

Child start_program(const std::string &name, const std::vector<std::string> &arguments,
		    const StandardStreams &streams, const StartOptions &options)
{
	std::string path = program_path(name);
	std::vector<std::string> command = command_for(path, arguments);
	std::vector<char *> argv;
	argv.reserve(command.size() + 1);
	for (std::string &word : command)
		argv.push_back(word.data());
	argv.push_back(nullptr);
	note_launch(path);

	pid_t pid = fork();
	if (pid < 0)
		setup_failed("fork");
	if (pid == 0)
		become_program(argv, streams, options);
	return Child(pid);
}

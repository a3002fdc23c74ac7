/*
 * harness.cpp - start programs with chosen standard streams, on pipes,
 * files, devices or a pseudo-terminal, and collect what they do.
 */
#include "harness.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef PROGRAM_DEFAULT_DIR
#error "PROGRAM_DEFAULT_DIR must name the folder of the built programs"
#endif

const std::vector<std::string> all_programs = { "partition16", "partition25", "subsets36", "purchase100" };

namespace {

using Clock = std::chrono::steady_clock;

std::string setting(const char *variable, const char *fallback)
{
	const char *value = std::getenv(variable);
	return value != nullptr && *value != '\0' ? value : fallback;
}

bool crlf_line_endings()
{
	return setting("PROGRAM_LINE_ENDINGS", "lf") == "crlf";
}

/* The command that runs a program: the launcher's words, then its path. */
std::vector<std::string> command_for(const std::string &name, const std::vector<std::string> &arguments)
{
	std::vector<std::string> command;
	std::istringstream launcher(setting("PROGRAM_LAUNCHER", ""));
	for (std::string word; launcher >> word;)
		command.push_back(word);
	command.push_back(setting("PROGRAM_DIR", PROGRAM_DEFAULT_DIR) + "/" + name + setting("PROGRAM_SUFFIX", ""));
	command.insert(command.end(), arguments.begin(), arguments.end());
	return command;
}

/*
 * Every descriptor the harness opens is closed when a program starts, so
 * that a program holds no end of a pipe or terminal but those it is given
 * as its standard streams (a pipe's reader sees end of file only when no
 * writer is left).
 */
int close_on_exec(int fd)
{
	if (fd >= 0)
		fcntl(fd, F_SETFD, FD_CLOEXEC);
	return fd;
}

bool make_pipe(int ends[2])
{
	if (pipe(ends) != 0)
		return false;
	close_on_exec(ends[0]);
	close_on_exec(ends[1]);
	return true;
}

/*
 * In the child, once the standard streams are in place: keep them open
 * across exec.  dup2 clears close-on-exec on its copy, but not when a
 * descriptor was already in place (a test runner started without one of
 * its standard streams hands that number to the next descriptor opened).
 */
void keep_standard_streams()
{
	for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++)
		fcntl(fd, F_SETFD, 0);
}

/*
 * In the child: start the command, or end with 127 if it cannot start.
 * The signals a program handles start at their default action, whatever
 * the test runner was given: the program must ignore SIGPIPE itself.  A
 * program that SIGQUIT ends leaves no core file behind.
 */
[[noreturn]] void exec_command(const std::vector<std::string> &command, int ignored_signal = 0)
{
	std::vector<char *> argv;
	argv.reserve(command.size() + 1);
	for (const std::string &word : command)
		argv.push_back(const_cast<char *>(word.c_str()));
	argv.push_back(nullptr);
	for (int signal_number : { SIGPIPE, SIGTERM, SIGHUP, SIGINT, SIGQUIT })
		signal(signal_number, signal_number == ignored_signal ? SIG_IGN : SIG_DFL);
	struct rlimit no_core = { 0, 0 };
	setrlimit(RLIMIT_CORE, &no_core);
	execvp(argv[0], argv.data());
	_exit(127);
}

/* An unlinked temporary file, open for reading and writing. */
int temporary_file()
{
	char path[] = "/tmp/harness-output-XXXXXX";
	int fd = close_on_exec(mkstemp(path));
	unlink(path);
	return fd;
}

/* All of a regular file's bytes. */
std::string contents(int fd)
{
	std::string text;
	char chunk[4096];
	ssize_t got;
	while ((got = pread(fd, chunk, sizeof chunk, static_cast<off_t>(text.size()))) > 0)
		text.append(chunk, static_cast<size_t>(got));
	return text;
}

/*
 * Windows text mode writes each newline as "\r\n".  Turn those back into
 * "\n" and flag any newline that came without its "\r".
 */
std::string normalise(const std::string &bytes)
{
	if (!crlf_line_endings())
		return bytes;
	std::string text;
	for (size_t i = 0; i < bytes.size(); i++) {
		if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
			continue;
		if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
			text += "<newline without carriage return>";
		text += bytes[i];
	}
	return text;
}

bool ends_with(const std::string &text, const std::string &end)
{
	return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

double seconds_since(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

/*
 * Append all that fd has ready to buffer, without blocking (fd is set
 * non-blocking).  False once fd is at end of file or fails (a terminal
 * whose other side has gone reads EIO).
 */
bool read_ready(int fd, std::string &buffer)
{
	char chunk[4096];
	for (;;) {
		ssize_t got = read(fd, chunk, sizeof chunk);
		if (got > 0)
			buffer.append(chunk, static_cast<size_t>(got));
		else if (got < 0 && errno == EINTR)
			continue;
		else
			return got < 0 && errno == EAGAIN;
	}
}

int non_blocking(int fd)
{
	fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
	return fd;
}

void record_status(int status, bool &exited, int &exit_status, int &signal_number)
{
	exited = WIFEXITED(status);
	exit_status = exited ? WEXITSTATUS(status) : -1;
	signal_number = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

/*
 * A pseudo-terminal of 24 lines of 80 columns, by the POSIX calls alone:
 * the master side, then the slave side by the name the master gives.
 * Neither becomes the test's controlling terminal.
 */
bool open_pseudo_terminal(int &master, int &slave)
{
	master = close_on_exec(posix_openpt(O_RDWR | O_NOCTTY));
	if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
		return false;
	const char *name = ptsname(master);
	if (name == nullptr)
		return false;
	slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
	if (slave < 0)
		return false;
	struct winsize size {};
	size.ws_row = 24;
	size.ws_col = 80;
	return ioctl(slave, TIOCSWINSZ, &size) == 0;
}

} // namespace

bool terminal_behind_console()
{
	return setting("PROGRAM_TERMINAL", "direct") == "console";
}

RunResult run_program(const std::string &name, const RunOptions &options)
{
	RunResult result;
	std::vector<std::string> command = command_for(name, options.arguments);

	int input_fd = -1;
	if (options.input == Input::pipe_with_data) {
		int ends[2];
		if (!make_pipe(ends))
			return result;
		/* The data is small enough to sit in the pipe whole. */
		if (write(ends[1], options.input_data.data(), options.input_data.size()) < 0)
			return result;
		close(ends[1]);
		input_fd = ends[0];
	} else {
		input_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
	}

	int output_fd = -1;	/* the child's standard output */
	int capture_fd = -1;	/* where the parent reads it */
	switch (options.output) {
	case Output::pipe: {
		int ends[2];
		if (!make_pipe(ends))
			return result;
		capture_fd = ends[0];
		output_fd = ends[1];
		break;
	}
	case Output::file:
		output_fd = temporary_file();
		capture_fd = close_on_exec(dup(output_fd));
		break;
	case Output::closed:
		break;
	case Output::full_device:
		output_fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
		break;
	case Output::broken_pipe: {
		int ends[2];
		if (!make_pipe(ends))
			return result;
		close(ends[0]);
		output_fd = ends[1];
		break;
	}
	}

	int error_ends[2];
	if (!make_pipe(error_ends))
		return result;

	pid_t child = fork();
	if (child == 0) {
		setsid();
		dup2(input_fd, STDIN_FILENO);
		if (output_fd >= 0)
			dup2(output_fd, STDOUT_FILENO);
		else
			close(STDOUT_FILENO);
		dup2(error_ends[1], STDERR_FILENO);
		keep_standard_streams();
		exec_command(command);
	}

	close(error_ends[1]);
	if (output_fd >= 0)
		close(output_fd);
	non_blocking(error_ends[0]);
	if (options.output == Output::pipe)
		non_blocking(capture_fd);

	/* Read the pipes as the program writes, so that it never blocks. */
	std::string out_bytes;
	std::string err_bytes;
	bool reading_out = options.output == Output::pipe;
	bool reading_err = true;
	Clock::time_point start = Clock::now();
	while ((reading_out || reading_err) && seconds_since(start) < options.timeout_seconds) {
		struct pollfd fds[2] = { { capture_fd, POLLIN, 0 }, { error_ends[0], POLLIN, 0 } };
		if (!reading_out)
			fds[0].fd = -1;
		if (!reading_err)
			fds[1].fd = -1;
		if (poll(fds, 2, 100) <= 0)
			continue;
		if (reading_out && (fds[0].revents & (POLLIN | POLLHUP)))
			reading_out = read_ready(capture_fd, out_bytes);
		if (reading_err && (fds[1].revents & (POLLIN | POLLHUP)))
			reading_err = read_ready(error_ends[0], err_bytes);
	}

	/* The pipes are at end of file; the process may still be waiting. */
	int status = 0;
	pid_t ended;
	while ((ended = waitpid(child, &status, WNOHANG)) == 0 && seconds_since(start) < options.timeout_seconds)
		usleep(10000);
	if (ended == 0) {
		result.timed_out = true;
		kill(child, SIGKILL);
		waitpid(child, &status, 0);
	}
	record_status(status, result.exited, result.exit_status, result.signal);

	if (options.output == Output::file)
		out_bytes = contents(capture_fd);
	/* The write end is closed: what the program left reads to end of file. */
	if (options.input == Input::pipe_with_data)
		read_ready(non_blocking(input_fd), result.unread);
	result.out = normalise(out_bytes);
	result.err = err_bytes;

	close(input_fd);
	if (capture_fd >= 0)
		close(capture_fd);
	close(error_ends[0]);
	return result;
}

const std::string &output_of(const std::string &name)
{
	static std::map<std::string, std::string> outputs;
	auto found = outputs.find(name);
	if (found == outputs.end())
		found = outputs.emplace(name, run_program(name).out).first;
	return found->second;
}

std::vector<std::string> split_lines(const std::string &text)
{
	std::vector<std::string> lines;
	size_t start = 0;
	for (size_t newline; (newline = text.find('\n', start)) != std::string::npos; start = newline + 1)
		lines.push_back(text.substr(start, newline - start));
	if (start < text.size())
		lines.push_back(text.substr(start));
	return lines;
}

namespace {

/* Text for a message: control characters as C escapes, at most width characters from start. */
std::string excerpt(const std::string &text, size_t start, size_t width)
{
	std::string shown;
	for (size_t i = start; i < text.size() && i < start + width && text[i] != '\n'; i++) {
		unsigned char c = static_cast<unsigned char>(text[i]);
		if (c == '\r') {
			shown += "\\r";
		} else if (c < 0x20 || c == 0x7f) {
			char code[8];
			std::snprintf(code, sizeof code, "\\x%02x", c);
			shown += code;
		} else {
			shown += static_cast<char>(c);
		}
	}
	return shown;
}

} // namespace

testing::AssertionResult same_text(const std::string &actual, const std::string &expected)
{
	if (actual == expected)
		return testing::AssertionSuccess();
	size_t at = 0;
	while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
		at++;
	size_t line = 1;
	size_t line_start = 0;
	for (size_t i = 0; i < at; i++)
		if (expected[i] == '\n') {
			line++;
			line_start = i + 1;
		}
	/* A window of the line that opens a little before the difference. */
	const size_t before = 40;
	size_t from = at - line_start > before ? at - before : line_start;
	return testing::AssertionFailure()
	       << "the texts differ first at line " << line << ", column " << at - line_start + 1 << " (lengths "
	       << actual.size() << " and " << expected.size() << " bytes); from column " << from - line_start + 1
	       << ":\n  actual:   \"" << excerpt(actual, from, 120) << "\"" << (at >= actual.size() ? " (ends here)" : "")
	       << "\n  expected: \"" << excerpt(expected, from, 120) << "\""
	       << (at >= expected.size() ? " (ends here)" : "");
}

bool same_settings(const struct termios &a, const struct termios &b)
{
	return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
	       a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

Terminal::Terminal(const std::string &name, const TerminalOptions &options)
{
	std::vector<std::string> command = command_for(name, {});
	if (!open_pseudo_terminal(master_, slave_))
		return;

	int error_ends[2] = { -1, -1 };
	if (!make_pipe(error_ends))
		return;
	if (options.output == End::file)
		output_file_ = temporary_file();
	non_blocking(master_);

	/* Type ahead, and let the terminal echo it before the program starts. */
	type(options.typed_ahead);
	Clock::time_point start = Clock::now();
	while (!ends_with(screen_, options.typed_ahead) && seconds_since(start) < settle_seconds)
		read_available(10);

	child_ = fork();
	if (child_ == 0) {
		/* A session of its own, with the terminal as its controlling one. */
		setsid();
		ioctl(slave_, TIOCSCTTY, 0);
		dup2(options.input == End::terminal ? slave_ : open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
		if (options.output == End::terminal)
			dup2(slave_, STDOUT_FILENO);
		else
			dup2(options.output == End::file ? output_file_ : open("/dev/null", O_WRONLY | O_CLOEXEC), STDOUT_FILENO);
		dup2(error_ends[1], STDERR_FILENO);
		keep_standard_streams();
		if (options.before_start)
			options.before_start();
		exec_command(command, options.ignored_signal);
	}
	close(error_ends[1]);
	error_pipe_ = non_blocking(error_ends[0]);
}

Terminal::~Terminal()
{
	if (child_ > 0 && !ended_) {
		kill(child_, SIGKILL);
		waitpid(child_, nullptr, 0);
	}
	for (int fd : { master_, slave_, error_pipe_, output_file_ })
		if (fd >= 0)
			close(fd);
}

/* Take what the screen shows within timeout_ms; false when nothing came. */
bool Terminal::read_available(int timeout_ms)
{
	size_t before = screen_.size();
	struct pollfd screen = { master_, POLLIN, 0 };
	if (poll(&screen, 1, timeout_ms) > 0)
		read_ready(master_, screen_);
	return screen_.size() > before;
}

bool Terminal::read_until_end(const std::string &text)
{
	return read_screen_until([&text](const std::string &screen) { return ends_with(screen, text); }, true);
}

bool Terminal::read_until(const std::function<bool(const std::string &)> &shown)
{
	return read_screen_until(shown, false);
}

bool Terminal::read_screen_until(const std::function<bool(const std::string &)> &shown, bool quiet_key_mode_fails)
{
	Clock::time_point start = Clock::now();
	Clock::time_point last_output = start;
	while (!shown(screen_)) {
		bool was_running = running();
		if (seconds_since(start) >= search_seconds)
			return false;
		/*
		 * The frame flushes its output before it enters the key wait,
		 * so a program quiet in key mode has written all it will.
		 */
		if (quiet_key_mode_fails && in_key_mode() && seconds_since(last_output) >= settle_seconds)
			return false;
		if (read_available(50))
			last_output = Clock::now();
		/* Ended, and all it wrote is read: the text will not come. */
		if (!was_running && !shown(screen_))
			return false;
	}
	return true;
}

std::string Terminal::file_output() const
{
	return output_file_ >= 0 ? normalise(contents(output_file_)) : "";
}

bool Terminal::wait_for_file_output(size_t bytes)
{
	Clock::time_point start = Clock::now();
	while (file_output().size() < bytes) {
		if (!running() || seconds_since(start) >= search_seconds)
			return file_output().size() >= bytes;
		read_available(20);
	}
	return true;
}

struct termios Terminal::settings() const
{
	struct termios now {};
	tcgetattr(slave_, &now);
	return now;
}

bool Terminal::in_key_mode() const
{
	return !(settings().c_lflag & ICANON);
}

bool Terminal::wait_for_key_mode(double seconds)
{
	Clock::time_point start = Clock::now();
	while (seconds_since(start) < seconds) {
		if (in_key_mode())
			return true;
		read_available(10);
	}
	return false;
}

int Terminal::queued_input() const
{
	int count = -1;
	ioctl(slave_, FIONREAD, &count);
	return count;
}

void Terminal::type(const std::string &keys)
{
	if (write(master_, keys.data(), keys.size()) < 0)
		return;
}

void Terminal::send_signal(int signal_number)
{
	kill(child_, signal_number);
}

/*
 * Closing the master side hangs the terminal up: the program's session
 * gets SIGHUP, and its reads end.  The test's own descriptor of the
 * terminal is dead from then on, and goes too.
 */
void Terminal::hang_up()
{
	close(master_);
	close(slave_);
	master_ = -1;
	slave_ = -1;
}

void Terminal::note_status(int status)
{
	ended_ = true;
	record_status(status, exited_, exit_status_, signal_);
}

bool Terminal::running()
{
	if (ended_ || child_ <= 0)
		return false;
	int status;
	if (waitpid(child_, &status, WNOHANG) == child_)
		note_status(status);
	return !ended_;
}

bool Terminal::wait_for_exit(double seconds)
{
	Clock::time_point start = Clock::now();
	while (running() && seconds_since(start) < seconds)
		read_available(20);
	read_available(0);
	return !running();
}

std::string Terminal::error_output()
{
	std::string err;
	read_ready(error_pipe_, err);
	std::string report = setting("PROGRAM_LAUNCHER_REPORT", "");
	if (report.empty())
		return err;
	std::string own;
	for (const std::string &line : split_lines(err))
		if (line.compare(0, report.size(), report) != 0)
			own += line + "\n";
	return own;
}

/*
 * terminal.cpp - a pseudo-terminal by the POSIX calls alone, a program
 * started with it as its controlling terminal, and the screen read as the
 * program writes.
 */
#include "terminal.h"

#include "deadline.h"
#include "text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

Terminal::Terminal(const std::string &name, const TerminalOptions &options) : name_(name)
{
	open_pseudo_terminal();
	Pipe error = make_pipe();
	StandardStreams streams{ slave_.get(), slave_.get(), error.write.get() };
	Descriptor own_input;
	Descriptor null_output;
	if (options.input == End::null_device) {
		own_input = open_file("/dev/null", O_RDONLY);
		streams.input = own_input.get();
	} else if (options.non_blocking_input) {
		own_input = open_file(ptsname(master_.get()), O_RDWR | O_NOCTTY | O_NONBLOCK);
		streams.input = own_input.get();
	}
	if (options.output == End::file) {
		output_file_ = temporary_file();
		streams.output = output_file_.get();
	} else if (options.output == End::null_device) {
		null_output = open_file("/dev/null", O_WRONLY);
		streams.output = null_output.get();
	}
	type_ahead(options.typed_ahead);
	user_settings_ = settings();

	StartOptions start;
	start.ignored_signal = options.ignored_signal;
	start.controlling_terminal = slave_.get();
	start.before_start = options.before_start;
	child_ = start_program(name, {}, streams, start);
	error_pipe_ = std::move(error.read);
	set_non_blocking(error_pipe_.get());
}

/*
 * The master side, then the slave side by the name the master gives.
 * Neither becomes the test's controlling terminal.
 */
void Terminal::open_pseudo_terminal()
{
	master_.reset(posix_openpt(O_RDWR | O_NOCTTY));
	if (!master_.is_open())
		setup_failed("posix_openpt");
	set_close_on_exec(master_.get());
	if (grantpt(master_.get()) != 0)
		setup_failed("grantpt");
	if (unlockpt(master_.get()) != 0)
		setup_failed("unlockpt");
	const char *slave_name = ptsname(master_.get());
	if (slave_name == nullptr)
		setup_failed("ptsname");
	slave_ = open_file(slave_name, O_RDWR | O_NOCTTY);
	struct winsize size {};
	size.ws_row = 24;
	size.ws_col = 80;
	if (ioctl(slave_.get(), TIOCSWINSZ, &size) != 0)
		setup_failed("ioctl TIOCSWINSZ");
	set_non_blocking(master_.get());
}

/* Type ahead, and let the terminal echo it before the program starts. */
void Terminal::type_ahead(const std::string &keys)
{
	type(keys);
	comes_true(Deadline(settle_seconds), [&] { return ends_with(screen_, keys); },
		   [this] { read_available(state_look_ms); });
}

/* Take what the screen shows within timeout_ms; false when nothing came. */
bool Terminal::read_available(int timeout_ms)
{
	size_t before = screen_.size();
	struct pollfd output = { master_.get(), POLLIN, 0 };
	if (poll(&output, 1, timeout_ms) > 0) {
		/*
		 * A program at a terminal may write a few bytes at a time:
		 * let a millisecond's writes gather, so that the screen is
		 * taken in a few reads, not in one for every write.
		 */
		std::this_thread::sleep_for(std::chrono::milliseconds(gather_ms));
		read_ready(master_.get(), screen_);
	}
	return screen_.size() > before;
}

bool Terminal::read_until_screen_ends_with(const std::string &text)
{
	return read_screen_until([&text](const std::string &screen) { return ends_with(screen, text); }, true);
}

bool Terminal::read_until_screen_shows(const std::function<bool(const std::string &)> &shown)
{
	return read_screen_until(shown, false);
}

bool Terminal::read_screen_until(const std::function<bool(const std::string &)> &shown, bool quiet_key_mode_fails)
{
	Clock::time_point last_output = Clock::now();
	bool given_up = false;
	comes_true(Deadline(search_seconds), [&] { return given_up || shown(screen_); },
		   [&] {
			   bool was_running = running();
			   /*
			    * The frame flushes its output before it enters the key wait,
			    * so a program quiet in key mode has written all it will.
			    */
			   if (quiet_key_mode_fails && in_key_mode() && seconds_since(last_output) >= settle_seconds) {
				   given_up = true;
				   return;
			   }
			   if (read_available(screen_look_ms))
				   last_output = Clock::now();
			   /* Ended, and all it wrote is read: the text will not come. */
			   given_up = !was_running;
		   });
	return shown(screen_);
}

std::string Terminal::file_output() const
{
	return output_file_.is_open() ? output_text(contents(output_file_.get())) : "";
}

bool Terminal::wait_for_file_output(size_t bytes)
{
	comes_true(Deadline(search_seconds), [&] { return file_output().size() >= bytes || !running(); },
		   [this] { read_available(end_look_ms); });
	return file_output().size() >= bytes;
}

struct termios Terminal::settings() const
{
	struct termios now {};
	tcgetattr(slave_.get(), &now);
	return now;
}

bool Terminal::in_key_mode() const
{
	return !(settings().c_lflag & ICANON);
}

bool Terminal::wait_for_key_mode()
{
	return comes_true(Deadline(settle_seconds), [this] { return in_key_mode(); },
			  [this] { read_available(state_look_ms); });
}

int Terminal::queued_input() const
{
	int count = -1;
	ioctl(slave_.get(), FIONREAD, &count);
	return count;
}

std::string Terminal::left_for_next_reader()
{
	struct termios before = settings();
	struct termios raw = before;
	raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
	raw.c_cc[VMIN] = 0;	/* a read returns what is there, or nothing */
	raw.c_cc[VTIME] = 0;
	if (tcsetattr(slave_.get(), TCSANOW, &raw) != 0)
		setup_failed("tcsetattr");
	std::string left;
	char chunk[256];
	ssize_t got;
	while ((got = read(slave_.get(), chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR))
		if (got > 0)
			left.append(chunk, static_cast<size_t>(got));
	if (tcsetattr(slave_.get(), TCSANOW, &before) != 0)
		setup_failed("tcsetattr");
	return left;
}

void Terminal::type(const std::string &keys)
{
	for (size_t sent = 0; sent < keys.size();) {
		ssize_t wrote = write(master_.get(), keys.data() + sent, keys.size() - sent);
		if (wrote > 0)
			sent += static_cast<size_t>(wrote);
		else if (wrote < 0 && errno != EINTR && errno != EAGAIN)
			setup_failed("write to the terminal");
	}
}

/*
 * Keys typed reach the terminal's input queue a moment after the write
 * to the master side, so an empty queue counts once it has stayed empty
 * for a while: then the keys have come, and the program has read them.
 */
bool Terminal::wait_for_input_read()
{
	Clock::time_point empty_since = Clock::now();
	return comes_true(Deadline(settle_seconds),
			  [&] {
				  if (queued_input() != 0)
					  empty_since = Clock::now();
				  return seconds_since(empty_since) >= typed_keys_arrive_seconds;
			  },
			  pausing(end_poll_seconds));
}

bool Terminal::type_apart(const std::vector<std::string> &pieces, double gap_seconds, double *widest_gap)
{
	const auto gap = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(gap_seconds));
	Clock::time_point typed = Clock::now();
	if (widest_gap != nullptr)
		*widest_gap = 0;
	for (size_t i = 0; i < pieces.size(); i++) {
		if (i > 0) {
			if (!wait_for_input_read())
				return false;
			std::this_thread::sleep_until(typed + gap);
			/* A busy machine wakes the sleeper late: the gap as typed. */
			if (widest_gap != nullptr)
				*widest_gap = std::max(*widest_gap, seconds_since(typed));
		}
		typed = Clock::now();
		type(pieces[i]);
	}
	return true;
}

bool Terminal::send_signal(int signal_number)
{
	return running() && child_.send(signal_number);
}

/*
 * Closing the master side hangs the terminal up: the program's session
 * gets SIGHUP, and its reads end.  The test's own descriptor of the
 * terminal is dead from then on, and goes too.
 */
void Terminal::hang_up()
{
	master_.reset();
	slave_.reset();
}

/*
 * Linux's TIOCVHANGUP: the terminal's file descriptions, the test's own
 * too, are dead from then on, but the master side stays, so the
 * terminal is not closed as by hang_up().
 */
int Terminal::hang_up_virtually()
{
#ifdef TIOCVHANGUP
	return ioctl(slave_.get(), TIOCVHANGUP) == 0 ? 0 : errno;
#else
	return ENOTSUP;
#endif
}

/*
 * Linux tells a process's effective capabilities in /proc/self/status, as
 * the hexadecimal mask of the line "CapEff:"; CAP_SYS_ADMIN is bit 21.
 * Where that cannot be read, the call is tried and its answer counts.
 */
bool Terminal::may_hang_up_virtually()
{
	const unsigned long long sys_admin = 1ull << 21;
	FILE *status = std::fopen("/proc/self/status", "re");
	if (status == nullptr)
		return true;
	bool may = true;
	char line[256];
	while (std::fgets(line, sizeof line, status) != nullptr)
		if (std::strncmp(line, "CapEff:", 7) == 0)
			may = (std::strtoull(line + 7, nullptr, 16) & sys_admin) != 0;
	std::fclose(status);
	return may;
}

/*
 * Linux opens a pseudo-terminal's master side through the devpts file
 * system mounted on /dev/pts: without it posix_openpt fails with ENODEV
 * (/dev/ptmx the device, nothing of devpts behind it) or ENOENT (/dev/ptmx
 * a link to /dev/pts/ptmx, or not there).  Any other error is a fault of
 * the run, which the terminal's own opening reports.  Asked once a
 * process: the answer does not change while the suite runs.
 */
std::string Terminal::missing_pseudo_terminals()
{
	static const std::string missing = [] {
		Descriptor master(posix_openpt(O_RDWR | O_NOCTTY));
		int error = errno;
		if (master.is_open() || (error != ENODEV && error != ENOENT))
			return std::string();
		return std::string("this system gives no pseudo-terminals (posix_openpt: ") + std::strerror(error) +
		       "): the cases at a terminal need the devpts file system mounted on /dev/pts"
		       " (mount -t devpts devpts /dev/pts)";
	}();
	return missing;
}

bool Terminal::running()
{
	return !child_.ended();
}

bool Terminal::wait_for_exit(double seconds)
{
	comes_true(Deadline(seconds), [this] { return !running(); }, [this] { read_available(end_look_ms); });
	read_available(0);
	return !running();
}

Terminal::~Terminal()
{
	read_ready(error_pipe_.get(), error_);
	show_error_output(name_, error_);
}

std::string Terminal::error_output()
{
	read_ready(error_pipe_.get(), error_);
	const std::string &err = error_;
	std::string report = launcher_report();
	if (report.empty())
		return err;
	std::string own;
	for (const std::string &line : split_lines(err))
		if (line.compare(0, report.size(), report) != 0)
			own += line + "\n";
	return own;
}

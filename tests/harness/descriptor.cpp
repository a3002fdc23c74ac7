/*
 * descriptor.cpp - open, hold and close the harness's descriptors, and
 * read what they have.
 */
#include "descriptor.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// A new descriptor goes into a Descriptor before the next step that can fail, so that when
// setup_failed throws, unwinding closes what was opened. The reads differ in where they start:
// read_ready consumes from the descriptor's current position, while contents begins at offset 0
// whatever was read or written before.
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
		// Ownership moves in two steps: without the -1 set next, both destructors would close the
		// same number.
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
	// F_SETFL replaces the status flags as a set, so the present ones are read first and kept.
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
		// Timeout 0 returns at once; a hang-up also counts as ready, so the read below meets the
		// end of file.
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
	// The offset is the count gathered so far: after chunks of 4096 and 100 bytes, the next pread
	// starts at 4196.
	while ((got = pread(fd, chunk, sizeof chunk, static_cast<off_t>(text.size()))) > 0)
		text.append(chunk, static_cast<size_t>(got));
	return text;
}

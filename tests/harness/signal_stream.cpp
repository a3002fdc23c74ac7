/*
 * signal_stream.cpp - send until refused, counting what was sent.
 */
#include "signal_stream.h"

#include "deadline.h"

int send_until_refused(const std::function<bool()> &send, double seconds)
{
	Deadline deadline(seconds);
	int sent = 0;
	while (!deadline.passed() && send())
		sent++;
	return sent;
}

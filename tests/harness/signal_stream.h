/*
 * signal_stream.h - a signal sent again and again until the program has
 * ended, as a race round sends SIGCONT behind the key: one lands at each
 * point of the program's last steps, however long those take.  What was
 * sent is counted, so that a round whose program had ended before the
 * first is seen to have raced nothing.
 */
#ifndef SIGNAL_STREAM_H
#define SIGNAL_STREAM_H

#include <functional>

/*
 * Call send() until it refuses, as Terminal::send_signal does once the
 * program has ended and been reaped, or seconds have passed; the number
 * of sends it took.
 */
int send_until_refused(const std::function<bool()> &send, double seconds);

#endif

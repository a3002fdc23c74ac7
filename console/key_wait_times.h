/*
 * key_wait_times.h - how long the POSIX key wait takes the bytes of one
 * key, in milliseconds: console_posix.cpp waits by these, and the tests
 * make their bounds on the wait from them (tests/harness/limits.h).
 *
 * The bytes of one key come within key_gap_ms of each other, even from a
 * serial line or a slow link that sends them apart; an escape sequence
 * within escape_limit_ms in all, so that an Esc held down, its bytes
 * coming without a pause, still ends the wait.
 */
#ifndef KEY_WAIT_TIMES_H
#define KEY_WAIT_TIMES_H

constexpr long long key_gap_ms = 100;
constexpr long long escape_limit_ms = 1000;

#endif

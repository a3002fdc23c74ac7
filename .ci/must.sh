# shellcheck shell=bash
# Sourced by the self-tests, after lib.sh: their verdicts on a judge or a
# step run on made-up input.
# must_pass WHAT COMMAND... and must_fail WHAT COMMAND...: run a helper in
# a subshell; it must pass, or fail by its own judgement (saying FAILED).
must_pass() {
  local what=$1 out
  shift
  out=$( ("$@") 2>&1) || { printf '%s\n' "$out"; fail "self-test: a judge failed $what"; }
}
must_fail() {
  local what=$1 out
  shift
  if out=$( ("$@") 2>&1); then
    printf '%s\n' "$out"
    fail "self-test: a judge let $what pass"
  fi
  grep -q '^FAILED: ' <<<"$out" || { printf '%s\n' "$out"; fail "self-test: a judge broke on $what"; }
}
# must_fail_saying WHAT TEXT COMMAND...: as must_fail, and the failure
# says TEXT, so that it is this judge's and no other's.
must_fail_saying() {
  local what=$1 text=$2 out
  shift 2
  must_fail "$what" "$@"
  out=$( ("$@") 2>&1) || true
  grep -q -F -e "$text" <<<"$out" || { printf '%s\n' "$out"; fail "self-test: a judge failed $what, but did not say: $text"; }
}

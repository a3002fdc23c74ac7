# shellcheck shell=bash
# Sourced by lib.sh: the judges of what a build made, its programs'
# bytes and libraries and its manual pages' dates, and the clones that
# build a commit again to compare with.

# What it takes from lib.sh, which sets it first (the facts but where
# there is no CMake yet).
: "${scratch:?}" "${native_bin:?}" "${programs-}"

# same_bytes FIRST SECOND: FIRST and SECOND, one file as two builds made
# it, have the same bytes.  Two names of one file agree whatever a build
# stamps into it, so that fails too.
same_bytes() {
  if [ "$1" -ef "$2" ]; then
    fail "$1 is $2 itself: a build compared with itself proves nothing"
  fi
  cmp "$1" "$2" || fail "$1 and $2, made by two builds, differ"
}

# built_again PRESET FILE: run the workflow PRESET in a fresh clone in
# another folder, and compare the FILE it makes with this checkout's.  The
# clone builds in New York's time zone (in POSIX form, which needs no
# tzdata), so that a file stamped with local times differs.
built_again() {
  local clone=$scratch/again-$1
  git clone -q . "$clone"
  (cd "$clone" && TZ=EST5EDT,M3.2.0,M11.1.0 cmake --workflow --preset "$1" >/dev/null)
  same_bytes "$2" "$clone/$2"
  echo "two builds of $2, in two folders and two time zones, are byte for byte the same"
}

# writes_native_bytes DIR [LAUNCHER...]: each program in DIR, run (by
# LAUNCHER, if given) with input from /dev/null, writes the bytes the
# native program in native_bin writes.  DIR's programs must be files of
# their own: a build compared with itself proves nothing.
writes_native_bytes() {
  local dir=$1 program
  shift
  for program in $programs; do
    if [ "$dir/$program" -ef "$native_bin/$program" ] || cmp -s "$dir/$program" "$native_bin/$program"; then
      fail "$dir/$program is the native program itself"
    fi
    cmp <("$@" "$dir/$program" </dev/null) <("$native_bin/$program" </dev/null) ||
      fail "$dir/$program writes other bytes than the native one"
  done
  echo "the programs of $dir write the native programs' bytes"
}

# needs_only_libc DIR: each program in DIR is an ELF file that needs no
# shared library but the C library.  On 32-bit ARM a C++ program needs
# the compiler's libgcc_s too: the EABI's unwinding tables, which every
# function compiled with exceptions has, name personality routines
# (__aeabi_unwind_cpp_pr0 and its kin) that only libgcc_s holds.
needs_only_libc() {
  local program allowed needed
  for program in $programs; do
    readelf -h "$1/$program" >/dev/null 2>&1 || fail "$1/$program is not an ELF file"
    allowed=libc.so.6
    if readelf -h "$1/$program" | grep -q -E '^ *Machine: +ARM$'; then
      allowed+=$'\n'libgcc_s.so.1
    fi
    needed=$(readelf -d "$1/$program" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]$/\1/p' | grep -v -x -F -e "$allowed") &&
      fail "$1/$program needs more than the C library: $needed"
  done
  echo "the programs of $1 need only the C library"
}

# pages_dated TIME PAGE...: the .TH line of each manual page PAGE (gzipped
# or not) carries the UTC day of TIME, in seconds since 1970: the source's
# time, never the build's, or two builds of one commit would differ.
pages_dated() {
  local day page title
  day=$(date -u -d "@$1" +%F)
  shift
  for page in "$@"; do
    title=$(zcat -f -- "$page" | sed -n 1p)
    [ "$(awk '{ print $4 }' <<<"$title")" = "$day" ] || fail "$page is not dated $day, the source's day: $title"
  done
  echo "the $# pages in $(dirname "$1") are dated $day, the source's day"
}

# commit_time: the last commit's time, in seconds since 1970, as git
# gives it: what a build of it is stamped with.
commit_time() {
  git log -1 --format=%ct
}

# dated_clone FOLDER: clone this checkout into FOLDER and commit there once
# more, with nothing changed, at long_past: a source whose time is not
# today's, whenever the check runs.  The time is late in its day in UTC, so
# that east of Greenwich it is the next day already, and a page dated in
# local time shows it.
long_past=$(date -u -d '2001-02-03 23:30' +%s)
dated_clone() {
  git clone -q . "$1"
  GIT_COMMITTER_DATE="@$long_past +0000" GIT_AUTHOR_DATE="@$long_past +0000" \
    git -C "$1" -c user.name=CI -c user.email=ci@localhost commit -q --allow-empty -m "A commit of another day"
}

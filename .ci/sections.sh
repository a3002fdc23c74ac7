# shellcheck shell=bash
# Sourced by lib.sh: the docs' sections as the steps run them, in a
# fresh system by .ci/docs, and the script and the runs side by side
# that .ci/docs makes of them.

# What it takes from lib.sh, which sets it first.
: "${scratch:?}"

# The docs' sections that build what a step judges (macOS, musl, one
# architecture under qemu, Windows, the newest CMake, the release): that
# step runs the section in a fresh system by docs_section, as the docs
# step would, and judges what it made there, instead of building it
# again; the docs step leaves them out.
docs_section_macos=HACKING.md#macos-with-zig
docs_section_musl=HACKING.md#musl-with-zig
docs_section_qemu=HACKING.md#every-debian-architecture-under-qemu
docs_section_wine=HACKING.md#windows-under-wine
docs_section_newest_cmake=HACKING.md#the-newest-cmake
docs_section_release=BUILDING.md#a-release
# shellcheck disable=SC2034 # read by .ci/run
docs_sections_of_steps="$docs_section_macos $docs_section_musl $docs_section_qemu $docs_section_wine
  $docs_section_newest_cmake $docs_section_release"

# docs_run_name ID FROM: the name of a run of the docs' section ID
# (PAGE#ANCHOR) from FROM (clone or tarball), as .ci/docs names its log
# and what --keep keeps: "HACKING.md-musl-with-zig-clone".
docs_run_name() {
  printf '%s\n' "${1%%#*}-${1#*#}-$2"
}

# docs_section ID: run the docs' section ID (PAGE#ANCHOR) as .ci/docs runs
# it, keeping what it made: its top folder in $docs_tree, its output in
# $docs_log, and the record of the programs its suite launched in
# $docs_launched.
# shellcheck disable=SC2034 # its three names are read by the steps that call it
docs_section() {
  local name
  "$(dirname "${BASH_SOURCE[0]}")/docs" --keep "$scratch/docs" "^${1//./\\.}\$"
  name=$(docs_run_name "$1" clone)
  docs_tree=$scratch/docs/$name.tree
  docs_log=$scratch/docs/$name.log
  docs_launched=$scratch/docs/$name.launched
}
# docs_script RECORDS SEEN TOP PART...: write to standard output the
# script that runs the commands of the docs' sections PART... (each a
# folder of its title and its command-NNN files), in order, from the
# folder TOP.  Before each command the script records its number in
# SEEN/now, and RECORDS/command-NUMBER (RECORDS is SEEN as this shell sees
# it, from outside the system the script runs in) holds the section's
# title and the command.  At the first command that fails the script
# stops with status 100; the shell is the user's, without set -e, which
# "a && b" would defeat.
# shellcheck disable=SC2016 # the script's own expansions, made as it runs
docs_script() {
  local records=$1 seen=$2 top=$3 part command number=0
  shift 3
  echo 'docs_failed() { echo; echo "docs-check: exit status $1"; exit 100; }'
  echo "cd '$top' || exit 1"
  for part in "$@"; do
    for command in "$part"/command-*; do
      number=$((number + 1))
      printf '%s\n%s\n' "$(cat "$part/title")" "$(cat "$command")" >"$records/command-$number"
      printf 'echo %d >%s/now; printf "\\n$ %%s\\n" "$(tail -n +2 %s/command-%d)"\n' \
        "$number" "$seen" "$seen" "$number"
      cat "$command"
      printf '%s\n' '_status=$?; [ "$_status" = 0 ] || docs_failed "$_status"'
    done
  done
}

# runs_pass WHAT JOBS RUNNER RUN...: call "RUNNER NUMBER RUN" for each
# RUN, numbered from 1, JOBS side by side, and fail unless every one
# passed.
runs_pass() {
  local what=$1 jobs=$2 runner=$3 running=0 failed=0 index=0 run
  shift 3
  for run in "$@"; do
    index=$((index + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n || failed=$((failed + 1))
      running=$((running - 1))
    fi
    "$runner" "$index" "$run" &
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    wait -n || failed=$((failed + 1))
    running=$((running - 1))
  done
  [ "$failed" = 0 ] || fail "$failed of the $# $what failed"
}

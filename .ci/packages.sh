# shellcheck shell=bash
# Sourced by lib.sh: the judges of a Debian package, its files and
# modes, its Depends line, its archive and Installed-Size, and lintian.

# What it takes from lib.sh, which sets it first (the facts but where
# there is no CMake yet).
: "${scratch:?}" "${programs-}" "${project-}"

# depends_as_needed DEB: the Debian package's Depends line is what
# dpkg-shlibdeps finds its programs (in usr/games) need: the C library
# from the version whose symbols they use.  A bare "libc6" would install
# where the programs cannot start.
depends_as_needed() {
  local package=$1 unpacked depends needed files=() program
  unpacked=$(mktemp -d "$scratch/depends.XXXXXX")
  mkdir -p "$unpacked/debian"
  : >"$unpacked/debian/control"
  dpkg-deb -R "$package" "$unpacked/package"
  for program in $programs; do
    files+=("package/usr/games/$program")
  done
  needed=$(cd "$unpacked" && dpkg-shlibdeps -O "${files[@]}") ||
    fail "dpkg-shlibdeps fails on the programs of $package"
  needed=${needed#shlibs:Depends=}
  [ -n "$needed" ] || fail "dpkg-shlibdeps finds the programs of $package need nothing"
  depends=$(dpkg-deb -f "$package" Depends)
  [ "$depends" = "$needed" ] || fail "$package has Depends: $depends; dpkg-shlibdeps finds the programs need: $needed"
  echo "Depends: $depends; dpkg-shlibdeps finds the same for the programs"
}

# archive_as_dpkg_makes DEB: the Debian package's ar members are
# rw-r--r--, whatever the umask of its build, and its Installed-Size is
# what dpkg-gencontrol counts from its files (each file's size in KiB
# rounded up, 1 for each folder), not what the build's file system gives
# its folders.
archive_as_dpkg_makes() {
  local package=$1 unpacked modes counted size
  modes=$(ar tv "$package" | awk '$1 != "rw-r--r--"')
  [ -z "$modes" ] || fail "members of $package are not rw-r--r--:
$modes"
  unpacked=$(mktemp -d "$scratch/installed-size.XXXXXX")
  mkdir "$unpacked/debian"
  printf '%s\n' "Source: $project" "Maintainer: CI <ci@localhost>" "" "Package: $project" "Architecture: any" \
    "Description: counted" " counted" >"$unpacked/debian/control"
  printf '%s (1.0) unstable; urgency=medium\n\n  * Counted.\n\n -- CI <ci@localhost>  %s\n' \
    "$project" "$(date -R -d @0)" >"$unpacked/debian/changelog"
  dpkg-deb -x "$package" "$unpacked/package"
  counted=$(cd "$unpacked" && dpkg-gencontrol -p"$project" -Ppackage -O 2>/dev/null | sed -n 's/^Installed-Size: //p')
  [ -n "$counted" ] || fail "dpkg-gencontrol counts no Installed-Size for the files of $package"
  size=$(dpkg-deb -f "$package" Installed-Size)
  [ "$size" = "$counted" ] || fail "$package has Installed-Size: $size; dpkg-gencontrol counts $counted from its files"
  echo "members rw-r--r--; Installed-Size: $size, as dpkg-gencontrol counts it"
}

# check_package DEB ARCHITECTURE: the Debian package's architecture, its
# files and folders, its Depends line, and lintian's word on it.
check_package() {
  local package=$1 architecture=$2
  [ "$(dpkg-deb -f "$package" Architecture)" = "$architecture" ] || fail "$package is not for $architecture"
  local expected program
  expected=$({ for program in $programs; do
                 echo "./usr/games/$program"
                 echo "./usr/share/man/man6/$program.6.gz"
               done
               echo "./usr/share/doc/$project/changelog.gz"
               echo "./usr/share/doc/$project/copyright"; } | LC_ALL=C sort)
  local files
  files=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $1, $6 }' | LC_ALL=C sort -k 2)
  [ "$(awk '{ print $2 }' <<<"$files")" = "$expected" ] || fail "$package holds:
$files
expected:
$expected"
  if awk '$1 ~ /^-/ && $1 != "-rwxr-xr-x" && $1 != "-rw-r--r--"' <<<"$files" | grep .; then
    fail "a file of $package has another mode"
  fi
  if dpkg-deb -c "$package" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x"' | grep .; then
    fail "a folder of $package is not rwxr-xr-x"
  fi
  echo "$package holds the programs ($programs), their pages, the copyright and the changelog"
  depends_as_needed "$package"
  archive_as_dpkg_makes "$package"
  # Info tags shown too, so that a hardening tag of any level is seen.
  # (lintian says it should not run as root; the package is what it judges.)
  local tags
  tags=$(lintian --fail-on error,warning --display-info "$package") || { printf '%s\n' "$tags"; fail "lintian"; }
  printf '%s\n' "$tags"
  if grep -E ' hardening-' <<<"$tags"; then
    fail "lintian reports a hardening tag"
  fi
  echo "lintian: no error, no warning, no hardening tag"
}

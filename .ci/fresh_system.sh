# shellcheck shell=bash
# Sourced by .ci/docs, after lib.sh: the fresh system that the docs'
# sections run in, Debian 12's minimal base from the host's own mirror,
# with the host's Debian sources (the updates and security suites too),
# its package lists fetched once, as on a newly installed machine:
# make_base makes one, copy_base copies it for a run and keep_debs keeps
# what the run fetched, and in_root runs a command in the copy.

# What it takes from .ci/docs: the folder of the runs' logs.
: "${logs:?}"

debian_sources=$(grep -l -s -e 'debian-archive-keyring' -e 'deb\.debian\.org' /etc/apt/sources.list.d/*.sources | head -n 1)
if [ -n "$debian_sources" ]; then
  mirror=$(awk '/^URIs:/ { print $2; exit }' "$debian_sources")
else
  mirror=$(awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' /etc/apt/sources.list)
fi
[ -n "$mirror" ] || fail "no Debian mirror in /etc/apt/sources.list.d or /etc/apt/sources.list"

# in_root ROOT COMMAND...: run COMMAND in ROOT, with /proc, /dev (its
# pseudo-terminals and /dev/full, which the suite's terminal cases use)
# and the host's network.  The mounts are made in a mount namespace of the
# run's own, so none of them is seen outside it and all go when it ends,
# however it ends (so that removing a root never reaches into /dev); in a
# PID namespace of its own too, so that nothing the commands leave running
# (wineserver, say) outlives the run.  It ends this shell (call it in a
# subshell), so that a run's process id is unshare's, whose end takes the
# namespace with it: end_runs, on the way out of .ci/docs, ends the runs
# so.  The environment is a fresh root login's, with two additions: no terminal answers apt's
# or debconf's questions, so apt is told yes (in the root's apt.conf.d)
# and debconf is noninteractive; and NODE_EXTRA_CA_CERTS and
# CURL_CA_BUNDLE name the host's CA certificates, copied in, because the
# machines here reach the npm registry through a proxy that signs its TLS
# with a CA of its own, which the root's certificates do not hold (the
# docs need not say this: a user reaches the registry directly).
in_root() {
  local root=$1
  shift
  # shellcheck disable=SC2016 # the inner shell expands its own
  exec unshare --mount --pid --fork --kill-child --propagation private -- bash -c '
    root=$1; shift
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    exec chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      DEBIAN_FRONTEND=noninteractive NODE_EXTRA_CA_CERTS=/etc/docs-check/host-ca.crt \
      CURL_CA_BUNDLE=/etc/docs-check/host-ca.crt \
      ${http_proxy:+http_proxy=$http_proxy} ${https_proxy:+https_proxy=$https_proxy} ${no_proxy:+no_proxy=$no_proxy} \
      ${launch_log:+PROGRAM_LAUNCH_LOG=$launch_log} \
      "$@"' in-root "$root" "$@"
}

# make_base ROOT: make the fresh system in ROOT, the folder beside it
# ROOT.debs for the .deb files its copies fetch, and last the mark
# ROOT/etc/docs-check/made that says it is whole.
make_base() {
  local root=$1 started=$SECONDS
  step "a minimal Debian 12 system, from $mirror"
  mkdir -p "$root.debs"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$logs/debootstrap" 2>&1 ||
    { tail -n 20 "$logs/debootstrap"; fail "debootstrap"; }
  if [ -n "$debian_sources" ]; then
    rm -f "$root/etc/apt/sources.list"
    cp "$debian_sources" "$root/etc/apt/sources.list.d/"
  fi
  printf 'APT::Get::Assume-Yes "true";\n' >"$root/etc/apt/apt.conf.d/90docs-check"
  # dpkg without an fsync for each file it unpacks, as Debian's container
  # images have it: a root is thrown away after its run, so nothing is
  # lost, and each install line takes a third less time (17 s against
  # 12 s for the test command's packages, on two cores).  What is
  # installed is the same.
  printf 'force-unsafe-io\n' >"$root/etc/dpkg/dpkg.cfg.d/docs-check-unsafe-io"
  mkdir -p "$root/etc/docs-check"
  cp /etc/ssl/certs/ca-certificates.crt "$root/etc/docs-check/host-ca.crt"
  # As root, the docs say, leave sudo out; this sudo does just that, so that
  # the commands run as the docs write them, sudo wherever it stands in a
  # line (a leading "sudo " dropped would miss "&& sudo ...").  It takes no
  # option, so a command that needs one of sudo's own fails here.
  cat >"$root/usr/local/bin/sudo" <<'EOF'
#!/bin/sh
# sudo as root: run the command.
case "$1" in -*) echo "sudo: this root's sudo takes no option: $1" >&2; exit 1 ;; esac
exec "$@"
EOF
  chmod 755 "$root/usr/local/bin/sudo"
  (in_root "$root" apt-get update) >>"$logs/debootstrap" 2>&1 ||
    { tail -n 20 "$logs/debootstrap"; fail "apt-get update in the fresh system"; }
  (in_root "$root" apt-get clean)
  : >"$root/etc/docs-check/made"
  echo "made in $((SECONDS - started)) s"
}

# copy_base BASE ROOT: a copy of the fresh system BASE in ROOT, for one
# run.  Its .deb files come from the host's cache and from the runs
# before it where they have them (beside the fresh system, for all the
# runs made from it): the same files apt would fetch, so what is
# installed is the same.
copy_base() {
  local base=$1 root=$2 debs
  cp -a "$base" "$root"
  for debs in /var/cache/apt/archives "$base.debs"; do
    find "$debs" -maxdepth 1 -name '*.deb' -exec cp -l -t "$root/var/cache/apt/archives/" {} + 2>/dev/null ||
      find "$debs" -maxdepth 1 -name '*.deb' -exec cp -n -t "$root/var/cache/apt/archives/" {} +
  done
}

# keep_debs BASE ROOT: the .deb files that the run in ROOT fetched, kept
# beside the fresh system BASE for the runs after it.
keep_debs() {
  find "$2/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -links 1 -exec cp -l -n -t "$1.debs/" {} + 2>/dev/null ||
    true
}

#!/usr/bin/env bash
# The setup never removes a package: in fresh minimal Debian systems (mmdebstrap, from Debian's
# archive) that already hold JACK 2, ./run.sh installs what building and playing need, builds
# the game and runs it (./run.sh --version), and JACK 2 is still installed afterwards:
#   - with JACK 2's library alone (libjack-jackd2-0, which many audio programs bring);
#   - with its server (jackd2).
# FluidSynth's development package would otherwise take JACK 1's and remove them. Takes some
# minutes (each system is made anew); ./test.sh runs it only with --chroot.
#
#   scripts/check-setup.sh [SUITE]     (SUITE: the Debian release, default bookworm)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
suite="${1:-bookworm}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check-setup.sh: $*" >&2; exit 1; }
command -v mmdebstrap >/dev/null || fail "needs mmdebstrap (scripts/setup.sh --chroot installs it)"
[ "$(id -u)" -eq 0 ] || fail "needs root (mmdebstrap makes the systems as root)"

# The files git tracks, as they are in the working tree.
(cd "$top" && git ls-files -z --cached |
   xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
   tar --null --files-from=- -cf "$work/tree.tar")

mirrors=(
  "deb http://deb.debian.org/debian $suite main"
  "deb http://deb.debian.org/debian $suite-updates main"
  "deb http://deb.debian.org/debian-security $suite-security main"
)
passed=0
for jack in libjack-jackd2-0 jackd2; do
  echo "-- a minimal $suite system with $jack installed: ./run.sh --version"
  SECONDS=0
  # The setup runs as a player would run it, as root (mmdebstrap answers debconf's questions
  # with their defaults).
  mmdebstrap --variant=apt --quiet --include="$jack" \
    --customize-hook="copy-in $work/tree.tar /root" \
    --customize-hook='chroot "$1" sh -c "mkdir /root/pimbrook && tar -xf /root/tree.tar -C /root/pimbrook"' \
    --customize-hook='chroot "$1" dpkg-query -W -f="\${Package} \${Version} \${Status}\n" libjack-jackd2-0 jackd2 libjack0 2>/dev/null | tee "'"$work"'/before.txt" || true' \
    --customize-hook='chroot "$1" env DEBIAN_FRONTEND=noninteractive nice /root/pimbrook/run.sh --version' \
    --customize-hook='chroot "$1" dpkg-query -W -f="\${Package} \${Version} \${Status}\n" libjack-jackd2-0 jackd2 libjack0 libfluidsynth-dev libjack-jackd2-dev 2>/dev/null | tee "'"$work"'/after.txt" || true' \
    "$suite" /dev/null "${mirrors[@]}" >"$work/$jack.log" 2>&1 ||
    { tail -n 40 "$work/$jack.log"; fail "with $jack installed, the system or ./run.sh failed (last lines above)"; }
  grep -q "^pimbrook 1" "$work/$jack.log" || { tail -n 20 "$work/$jack.log"; fail "./run.sh --version did not print the version"; }
  for p in libjack-jackd2-0 $jack libfluidsynth-dev; do
    grep -q "^$p .* install ok installed$" "$work/after.txt" || {
      cat "$work/after.txt"; fail "with $jack installed at first, $p is not installed after ./run.sh"; }
  done
  ! grep -q "^libjack0 .* installed$" "$work/after.txt" || fail "JACK 1 came in beside JACK 2"
  echo "after ./run.sh (${SECONDS} s): $(grep -c ' installed$' "$work/after.txt") of them installed:"
  sed 's/^/  /' "$work/after.txt"
  passed=$((passed + 1))
done
echo "setup in a minimal system: $passed passed, 0 failed"

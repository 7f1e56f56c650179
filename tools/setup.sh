#!/usr/bin/env bash
# Installs the Debian packages editdem needs to build, test and run;
# `tools/setup.sh fuzz` also those of the fuzz build (docs/fuzzing.md).
# As root it installs what is missing (asking dpkg first, so an
# up-to-date machine does no apt work at all); as another user it prints
# the one apt-get command needed and stops.
set -euo pipefail

packages=(
  g++ make cmake pkg-config   # compiler and build
  ninja-build                 # quiet, quick builds
  libgtest-dev                # unit tests
  zlib1g-dev                  # reading the packed console font
  libsqlite3-dev              # data files
  console-data                # the PC's ROM font in code page 437 order
  tmux                        # end-to-end tests behind a real terminal emulator
  libsdl2-dev libx11-dev      # the window frontend
  xvfb xdotool                # window tests on a virtual display
  xclip                       # the desktop clipboard test on that display
  wamerican                   # the word list the spell checker's dictionary is built from
)
if [ "${1:-}" = fuzz ]; then
  packages+=(
    clang libclang-rt-dev     # libFuzzer and the sanitizers' runtimes
    llvm                      # llvm-symbolizer: readable stacks in findings
  )
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "editdem needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"

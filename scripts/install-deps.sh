#!/usr/bin/env bash
# Installs the Debian 12 packages Tallymatch needs to build, test and run.
# Idempotent: when every package is already installed, apt-get is not run at all.
set -euo pipefail

packages=(
  # compiler and build (Clang with its sanitizers' runtimes for the test build)
  g++ cmake ninja-build pkg-config lld clang-14 libclang-rt-14-dev
  # the compiler cache the test build keeps in the user's cache folder
  ccache
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # ODBC driver manager and the drivers the tests reach databases through
  unixodbc unixodbc-dev libsqliteodbc odbc-postgresql odbc-mariadb
  # SQLite's library itself: sync scripts ask it how it reads a number
  libsqlite3-dev
  # SQLite's own database diff (sqldiff), the read-speed benchmark's yardstick
  sqlite3-tools
  # peer databases for the tests (run as private instances by scripts/servers.sh)
  sqlite3 postgresql-15 mariadb-server
  # UI toolkit, and a virtual display for tests of windows
  libwxgtk3.2-dev xvfb xauth
  # the drive of the real program: a window manager, real input, the
  # clipboard it reads texts back through, pictures
  openbox xdotool xclip imagemagick
  # the stacks of a driven program that stopped answering, kept beside its pictures
  gdb
  # the icon theme the toolbars, trees, tabs and tray take their pictures from,
  # and the loader of its scalable pictures
  adwaita-icon-theme librsvg2-common
  # XML/XSLT, HTTPS, secrets
  libxml2-dev libxslt1-dev libcurl4-openssl-dev libsodium-dev
  # certificates made at test time for the HTTPS server of the update-check tests
  openssl
  python3
  # locale-gen, for the locale the tests of number formatting switch to
  locales
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [[ "$status" == installed ]] || missing+=("$p")
done

# Tests check that numbers are written and read the same under a locale whose
# decimal separator is a comma; they need one such locale on the machine.
ensure_test_locale() {
  if locale -a 2>/dev/null | grep -ix 'de_DE\.utf-\?8' >/dev/null; then
    return 0
  fi
  if [[ $(id -u) -ne 0 ]]; then
    echo "install-deps: the locale de_DE.UTF-8 is missing; run as root to generate it" >&2
    return 1
  fi
  echo "install-deps: generating the locale de_DE.UTF-8"
  if grep -q '^# *de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  fi
  locale-gen
}

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all ${#packages[@]} packages already installed"
  ensure_test_locale
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "install-deps: missing packages: ${missing[*]}; run as root to install them" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"

# The database packages would start system-wide services on install; the tests run
# private instances instead, so keep invoke-rc.d from starting anything meanwhile.
policy=/usr/sbin/policy-rc.d
if [[ ! -e $policy ]]; then
  printf '#!/bin/sh\nexit 101\n' > "$policy"
  chmod 755 "$policy"
  trap 'rm -f "$policy"' EXIT
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y "${missing[@]}"
ensure_test_locale

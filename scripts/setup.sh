#!/usr/bin/env bash
# Installs every Debian package that the build, the program and the tests need.
# A second run finds everything installed and returns at once.
# --office also installs LibreOffice Calc and Writer, for looking at the reports by hand
# (libreoffice --headless --convert-to pdf); neither the build nor the tests need them.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkgconf
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev
  libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
  libzip-dev libxlsxwriter-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-lato fonts-liberation2
  qt6-translations-l10n
  poppler-utils
  postgresql
  xvfb xauth
)
if [[ "${1:-}" == "--office" ]]; then
  packages+=(libreoffice-calc libreoffice-writer)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

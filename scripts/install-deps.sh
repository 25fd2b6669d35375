#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds, tests and runs with; only those missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git openssl ca-certificates
  libbullet-dev
  libglfw3-dev libepoxy-dev libegl-dev libegl1-mesa-dev libgl1-mesa-dri libegl-mesa0 libgbm1
  libfreetype-dev fonts-dejavu-core fonts-wqy-microhei
  libstb-dev
  libopenal-dev libsndfile1-dev
  nlohmann-json3-dev
  libcurl4-openssl-dev libssl-dev libcpp-httplib-dev
  libsqlite3-dev libpqxx-dev postgresql
  libhiredis-dev redis-server
  libenet-dev libmsgpack-cxx-dev
  libboost-dev
  libcli11-dev libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  wrk xvfb xauth haproxy
  libx11-dev libxtst-dev xdotool imagemagick python3
  espeak-ng
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs whatever Debian packages are missing, then configures and builds.
# Usage: scripts/setup.sh [build-dir] [extra cmake arguments...]
# QUIBLO_WERROR=ON turns warnings into errors; QUIBLO_BUILD_TYPE picks the build type.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
shift || true

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev libpugixml-dev libcairo2-dev libcpp-httplib-dev
  libvorbis-dev libogg-dev fonts-terminus
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
cmake -S "$here" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE="${QUIBLO_BUILD_TYPE:-RelWithDebInfo}" \
  -DQUIBLO_WERROR="${QUIBLO_WERROR:-OFF}" "$@"
cmake --build "$build" -j "$jobs"

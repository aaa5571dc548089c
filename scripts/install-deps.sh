#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and benchmark.
# Idempotent: prints nothing and touches nothing when all packages are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libsimdjson-dev nlohmann-json3-dev liblzma-dev xz-utils liblz4-dev libxxhash-dev zlib1g-dev libzip-dev zip unzip
  libcurl4-openssl-dev libssl-dev openssl ca-certificates
  libpcre2-dev libutf8proc-dev libjemalloc-dev
  libjpeg62-turbo-dev libpng-dev
  qt6-base-dev qt6-image-formats-plugins
  ripgrep xvfb libxcb1-dev libxcb-xtest0-dev fonts-liberation2 fonts-symbola
  fonts-nanum fonts-noto-color-emoji python3 strace
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages (${missing[*]}); run as root to install them" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >&2
apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2

#!/usr/bin/env bash
# Cross-builds, for 64-bit Windows, every library Torvix links, from Debian's own source
# packages at pinned versions, into a cache folder keyed by those versions and the toolchain:
#
#   scripts/windows/build-deps.sh        # prints the prefix the libraries are in
#
# The first run installs the cross compilers and the source tools (apt-get, as root) and takes
# a while; later runs with the same versions find the finished prefix and print it at once.
# TORVIX_WINDOWS_CACHE sets the cache folder (default ~/.cache/torvix-windows).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

# Source package versions, as `apt-cache showsrc` lists them for Debian 12.
pinned=(
  xz-utils=5.4.1-1+deb12u1
  lz4=1.9.4-1
  xxhash=0.8.1-1
  utf8proc=2.8.0-1
  simdjson=3.0.1-1
  libzip=1.7.3-1
  nlohmann-json3=3.11.2-2
  pcre2=10.42-1
  openssl=3.0.17-1~deb12u2
  curl=7.88.1-10+deb12u15
  googletest=1.12.1-0.2
  libjpeg-turbo=1:2.1.5-2
  libpng1.6=1.6.39-2+deb12u5
)
host_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
               wine64 dpkg-dev cmake ninja-build make perl pkg-config)

log() { echo "build-deps: $*" >&2; }

install_host_packages() {
  local missing=() p status
  for p in "${host_packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$p")
  done
  local sources=/etc/apt/sources.list.d/torvix-deb-src.sources
  [ ${#missing[@]} -gt 0 ] || [ ! -e "$sources" ] || return 0
  if [ "$(id -u)" -ne 0 ]; then
    log "missing packages (${missing[*]}) or source lines; run as root to install them"
    exit 1
  fi
  # Source packages come from the main archive only: the security archive does not always
  # keep the sources of what it lists.
  if [ ! -e "$sources" ]; then
    cat >"$sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  [ ${#missing[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

install_host_packages

cxx=x86_64-w64-mingw32-g++-posix
cache_root="${TORVIX_WINDOWS_CACHE:-$HOME/.cache/torvix-windows}"
key=$( { printf '%s\n' "${pinned[@]}"; "$cxx" --version | head -n 1; cat "$0" "$here/toolchain-mingw.cmake"; } |
       sha256sum | cut -c1-16)
prefix="$cache_root/deps-$key"
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$work/build" "$work/logs" "$prefix"
toolchain=(-DCMAKE_TOOLCHAIN_FILE="$here/toolchain-mingw.cmake" -DDEPS_PREFIX="$prefix"
           -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
           -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -G Ninja)
jobs=$(nproc)
host=x86_64-w64-mingw32

# Fetches and unpacks one pinned source package; prints its folder.
fetch() {
  local package="$1" spec
  for spec in "${pinned[@]}"; do
    [ "${spec%%=*}" = "$package" ] || continue
    (cd "$work/src" && apt-get source -qq "$spec" >"$work/logs/fetch-$package.log" 2>&1) || {
      tail -n 20 "$work/logs/fetch-$package.log" >&2
      log "fetching $spec failed"
      exit 1
    }
    local version="${spec#*=}"
    version="${version#*:}"
    version="${version%-*}"
    version="${version%+dfsg*}"
    local folder
    folder=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "*${version}*" | head -n 1)
    [ -n "$folder" ] || { log "no source folder for $spec"; exit 1; }
    echo "$folder"
    return 0
  done
  log "$package is not pinned"
  exit 1
}

# Runs a build step with its output in the library's log, shown only when it fails.
step() {
  local name="$1"
  shift
  if ! nice -n 10 "$@" >>"$work/logs/$name.log" 2>&1; then
    tail -n 40 "$work/logs/$name.log" >&2
    log "building $name failed (log: $work/logs/$name.log)"
    exit 1
  fi
}

cmake_library() {
  local name="$1" source="$2"
  shift 2
  log "$name"
  step "$name" cmake -S "$source" -B "$work/build/$name" "${toolchain[@]}" "$@"
  step "$name" cmake --build "$work/build/$name" -j "$jobs"
  step "$name" cmake --install "$work/build/$name"
}

write_pc() {
  local name="$1" description="$2" version="$3" libs="$4" cflags="${5:-}"
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $description
Version: $version
Libs: -L\${libdir} $libs
Cflags: -I\${includedir} $cflags
EOF
}

# zlib comes built from Debian's MinGW package; the rest links it from there.
zlib_dir=/usr/x86_64-w64-mingw32

src=$(fetch xz-utils)
log xz-utils
(cd "$src" && step xz-utils ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static \
   --disable-xz --disable-xzdec --disable-lzmadec --disable-lzmainfo --disable-scripts --disable-doc --disable-nls)
step xz-utils make -C "$src" -j "$jobs"
step xz-utils make -C "$src" install

src=$(fetch lz4)
cmake_library lz4 "$src/build/cmake" -DLZ4_BUILD_CLI=OFF -DLZ4_BUILD_LEGACY_LZ4C=OFF -DBUILD_STATIC_LIBS=ON

src=$(fetch xxhash)
log xxhash
mkdir -p "$prefix/include" "$prefix/lib"
step xxhash x86_64-w64-mingw32-gcc-posix -O2 -c "$src/xxhash.c" -o "$work/build/xxhash.o"
step xxhash x86_64-w64-mingw32-ar rcs "$prefix/lib/libxxhash.a" "$work/build/xxhash.o"
cp "$src/xxhash.h" "$src/xxh3.h" "$prefix/include/"
write_pc libxxhash "Extremely fast hash algorithm" 0.8.1 -lxxhash

src=$(fetch utf8proc)
cmake_library utf8proc "$src" -DUTF8PROC_ENABLE_TESTING=OFF
# The static library's users must not expect it from a DLL.
[ -e "$prefix/lib/pkgconfig/libutf8proc.pc" ] || write_pc libutf8proc "Unicode library" 2.8.0 -lutf8proc
sed -i 's|^Cflags:.*|& -DUTF8PROC_STATIC|' "$prefix/lib/pkgconfig/libutf8proc.pc"

src=$(fetch simdjson)
cmake_library simdjson "$src" -DSIMDJSON_DEVELOPER_MODE=OFF -DSIMDJSON_ENABLE_THREADS=ON

src=$(fetch libzip)
cmake_library libzip "$src" -DZLIB_ROOT="$zlib_dir" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=ON \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF

src=$(fetch nlohmann-json3)
cmake_library nlohmann-json3 "$src" -DJSON_BuildTests=OFF -DJSON_Install=ON

src=$(fetch pcre2)
cmake_library pcre2 "$src" -DPCRE2_SUPPORT_JIT=ON -DPCRE2_SUPPORT_UNICODE=ON -DPCRE2_BUILD_PCRE2GREP=OFF \
  -DPCRE2_BUILD_TESTS=OFF -DPCRE2_STATIC_PIC=OFF

src=$(fetch openssl)
log openssl
(cd "$src" && step openssl ./Configure mingw64 no-shared no-tests --cross-compile-prefix=$host- \
   --prefix="$prefix" --libdir=lib)
step openssl make -C "$src" -j "$jobs" build_libs
step openssl make -C "$src" install_dev

src=$(fetch curl)
cmake_library curl "$src" -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
  -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF -DUSE_NGHTTP2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF \
  -DCURL_DISABLE_LDAP=ON -DENABLE_UNICODE=ON -DZLIB_ROOT="$zlib_dir" -DCURL_STATICLIB=ON

src=$(fetch googletest)
cmake_library googletest "$src" -Dgtest_disable_pthreads=OFF -DBUILD_GMOCK=ON

src=$(fetch libjpeg-turbo)
cmake_library libjpeg-turbo "$src" -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF

src=$(fetch libpng1.6)
cmake_library libpng "$src" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$zlib_dir"

touch "$prefix/.complete"
rm -rf "$work"
log "done"
echo "$prefix"

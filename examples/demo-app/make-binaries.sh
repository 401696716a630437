#!/bin/bash
# Rebuilds the demo application's binaries in v1/ and v2/ from src/ with the
# 32-bit mingw compiler. The binaries are committed; run this only after
# changing a source. Without the C runtime and without a time stamp, each is
# a few KB and the same on every rebuild.
set -euo pipefail
cd "$(dirname "$0")"
# The posix thread model's driver by name: the binaries carry its name, and the
# plain name may point at the win32 model's once that is installed too.
cc=i686-w64-mingw32-gcc-posix
flags=(-Os -s -nostdlib -fno-asynchronous-unwind-tables -Wl,--no-insert-timestamp
       -Wl,--file-alignment,512)

build() {  # version major
  local version=$1 major=$2 dir=v$2
  mkdir -p "$dir/bin"
  "$cc" "${flags[@]}" -DDEMO_VERSION="\"$version\"" -DDEMO_MAJOR="$major" \
    -Wl,-e,_Start@0 -o "$dir/DemoApp.exe" src/demo_app.c -lkernel32
  "$cc" "${flags[@]}" -shared -DDEMO_VERSION="\"$version\"" -DDEMO_MAJOR="$major" \
    -Wl,-e,_Entry@12 -o "$dir/bin/demo-core.dll" src/demo_core.c -lkernel32
}

build 1.0 1
build 2.0 2
"$cc" "${flags[@]}" -shared -Wl,-e,_Entry@12 -o v1/bin/legacy-plugin.dll src/legacy_plugin.c \
  -lkernel32

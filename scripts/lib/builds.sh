# The suite's builds, shared by the scripts. Source it; it defines mw_build.
# Each build has its own folder under build/ (or under $MW_BUILD_ROOT).

MW_ROOT=${MW_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}

# ccache (when CMake finds it) shares compilations between clones in other
# folders: paths below the root count as relative, and the build folder is
# not part of the key.
export CCACHE_BASEDIR=$MW_ROOT CCACHE_NOHASHDIR=1

# mw_build NAME [TARGET...]: configure (once) and build one of native, asan,
# x86_64, i686, fuzz (clang with libFuzzer) and bench (optimised, with the
# benchmarks); everything, or only the targets named.
mw_build() {
  local name=$1 dir="${MW_BUILD_ROOT:-$MW_ROOT/build}/$1" args=()
  local targets=("${@:2}")
  case $name in
    native) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    asan)   args=(-DCMAKE_BUILD_TYPE=Debug -DMW_SANITIZE=ON) ;;
    x86_64) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$MW_ROOT/cmake/mingw-x86_64.cmake") ;;
    i686)   args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$MW_ROOT/cmake/mingw-i686.cmake") ;;
    fuzz)   args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
                  -DMW_FUZZ=ON -DMW_BUILD_TESTS=OFF) ;;
    bench)  args=(-DCMAKE_BUILD_TYPE=Release -DMW_BENCH=ON -DMW_BUILD_TESTS=OFF) ;;
    *) echo "unknown build $name" >&2; return 2 ;;
  esac
  if [[ ! -f $dir/build.ninja ]]; then
    cmake -S "$MW_ROOT" -B "$dir" -G Ninja "${args[@]}" >/dev/null || return 1
  fi
  # Native programs embed the patcher runtimes of the x86_64 build (they cannot
  # compile them): configured again each time, so runtimes built since count.
  case $name in
    native|asan|bench)
      cmake -S "$MW_ROOT" -B "$dir" \
        -DMW_RUNTIME_DIR="${MW_BUILD_ROOT:-$MW_ROOT/build}/x86_64/src/programs/runtime" >/dev/null ||
        return 1 ;;
  esac
  echo "== build $name${targets[*]:+ (${targets[*]})}"
  # Progress lines and the glob re-checks are noise; warnings and errors stay.
  ninja -C "$dir" "${targets[@]}" 2>&1 | {
    grep -Ev '^\[[0-9]+/[0-9]+\] (Building|Linking|Re-checking|Re-running)|^-- (GLOB mismatch|Configuring done|Generating done|Build files)|^ninja: (Entering|no work)' || true
  }
  return "${PIPESTATUS[0]}"
}

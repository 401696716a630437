#!/bin/bash
# What the patcher runtime (the Update Wizard) weighs: each language build's
# size against its budget, the bytes by section, and the objects that
# contribute most, from the link map the build writes beside each program.
#
#   bench/runtime-size.sh [ARCH ...]   (default: x86_64 and i686, those built)
set -euo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
arches=("$@")
((${#arches[@]})) || arches=(x86_64 i686)
declare -A budget=([x86_64]=$((224 * 1024)) [i686]=$((192 * 1024)))
status=0
for arch in "${arches[@]}"; do
  dir=${MW_BUILD_ROOT:-$MW_ROOT/build}/$arch/src/programs/runtime
  if [[ ! -f $dir/UpdateWizard_en.exe ]]; then
    echo "== $arch: not built (source scripts/lib/builds.sh; mw_build $arch)"
    continue
  fi
  echo "== $arch (budget ${budget[$arch]} bytes)"
  for exe in "$dir"/UpdateWizard_*.exe; do
    size=$(stat -c %s "$exe")
    verdict=within
    ((size <= budget[$arch])) || { verdict=OVER; status=1; }
    printf '  %-22s %7d bytes  %s\n' "$(basename "$exe")" "$size" "$verdict"
  done
  echo "  sections of UpdateWizard_en.exe (bytes; .bss takes no room in the file):"
  "$arch-w64-mingw32-size" -A "$dir/UpdateWizard_en.exe" |
    awk 'NR > 2 && $2 > 0 && $1 != "Total" { printf "    %-10s %7d\n", $1, $2 }'
  map=$dir/UpdateWizard_en.map
  if [[ -f $map ]]; then
    echo "  largest contributions (code, data and unwind tables kept in the link, bytes):"
    # Input sections of the memory map: " .name  0xADDR  0xSIZE  file", the
    # file on the next line when the name is long.
    awk '
      /^Linker script and memory map/ { inMap = 1; next }
      !inMap { next }
      /^ \.[^ ]+ +0x[0-9a-f]+ +0x[0-9a-f]+ / { add($1, $3, $4); pending = ""; next }
      /^ \.[^ ]+$/ { pending = $1; next }
      pending != "" && /^ +0x[0-9a-f]+ +0x[0-9a-f]+ / { add(pending, $2, $3); pending = ""; next }
      { pending = "" }
      function hex(text,   value, i) {
        value = 0
        for (i = 3; i <= length(text); i++) value = value * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
        return value
      }
      function add(section, size, file) {
        if (section ~ /^\.debug/ || section ~ /^\.bss/ || file == "") return
        sub(/.*\//, "", file)
        # The link-time optimiser hands the linker the code of the runtime as
        # one object with a temporary name.
        if (file ~ /\.ltrans[0-9]*\.ltrans\.o$/) file = "(the runtime code, optimised as one at the link)"
        bytes[file] += hex(size)
      }
      END { for (f in bytes) if (bytes[f] > 0) printf "%d %s\n", bytes[f], f }
    ' "$map" | sort -rn | awk 'NR <= 20 { size = $1; sub(/^[0-9]+ /, ""); printf "    %7d  %s\n", size, $0 }'
  fi
done
exit $status

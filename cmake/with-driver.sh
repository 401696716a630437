#!/bin/bash
# Runs one compile or link step of a target with a compiler driver other than
# the build's own. CMake hands a launcher the command it would run; this one
# puts DRIVER where the build's compiler stands and keeps the wrappers before
# it (ccache):
#
#   with-driver.sh DRIVER [WRAPPER...] -- COMPILER ARGUMENT...
set -euo pipefail
driver=$1
shift
wrappers=()
while (($#)) && [[ $1 != -- ]]; do
  wrappers+=("$1")
  shift
done
(($# >= 2)) || { echo "with-driver.sh: no command after --" >&2; exit 2; }
shift 2  # the -- and the build's compiler
exec "${wrappers[@]}" "$driver" "$@"

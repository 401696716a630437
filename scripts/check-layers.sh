#!/bin/bash
# The portable core must not see Windows: no <windows.h> (or any other Win32
# header) under src/core.
cd "$(dirname "$0")/.." || exit 1
if grep -rnEi '#\s*include\s*[<"](windows|winbase|winreg|winuser|shlobj|objbase)\.h' src/core; then
  echo "check-layers: the core includes a Windows header (above)" >&2
  exit 1
fi

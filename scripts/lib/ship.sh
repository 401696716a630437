# Shipping the suite: the setup programs and the end-to-end test of a user's
# day with them. Source it after builds.sh (and wine.sh for the test).
#
#   mw_build_setups   makes the x64 and x86 setup programs (mw_setup of the
#                     x86_64 and i686 builds), lists what each holds, and
#                     keeps them in build/artefacts for CI, beside the
#                     release's symbols archive Mendwell-<version>-symbols.tar.xz
#                     (x64/ and x86/: the .debug file of each program)
#   mw_ship_e2e       under a session of mw_wine_start: installs the x64
#                     setup silently, checks it, builds and applies a patcher
#                     (signed too), opens the help's topics, uninstalls
#
# Both print what they check and return non-zero on the first failure.

MW_ROOT=${MW_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
MW_SHIP_ARTEFACTS=${MW_SHIP_ARTEFACTS:-$MW_ROOT/build/artefacts}

# The setup program a build made (one file, named with the suite's version).
mw_setup_file() {
  local dir="${MW_BUILD_ROOT:-$MW_ROOT/build}/$1/setup"
  local found=("$dir"/Mendwell-*-setup.exe)
  [[ -f ${found[0]} ]] && echo "${found[0]}"
}

mw_build_setups() {
  local build setup status=0
  mkdir -p "$MW_SHIP_ARTEFACTS"
  for build in x86_64 i686; do
    echo "== setup program of the $build build"
    ninja -C "${MW_BUILD_ROOT:-$MW_ROOT/build}/$build" mw_setup 2>&1 |
      { grep -Ev '^\[[0-9]+/[0-9]+\] |^ninja: (Entering|no work)' || true; }
    if ((PIPESTATUS[0] != 0)); then
      echo "ship: mw_setup of the $build build failed" >&2
      status=1
      continue
    fi
    setup=$(mw_setup_file "$build")
    if [[ -z $setup ]]; then
      echo "ship: the $build build made no setup program" >&2
      status=1
      continue
    fi
    cp "$setup" "$MW_SHIP_ARTEFACTS/"
    echo "$(basename "$setup"): $(stat -c %s "$setup") bytes, holding:"
    sed 's/^/    /' "$(dirname "$setup")/stage/contents.txt"
  done
  ((status == 0)) || return $status
  mw_build_symbols_archive
}

# The symbols of both setups' programs in one archive named with the suite's
# version; a release whose symbols were not kept cannot be debugged later, so
# an archive that cannot be written fails the build.
mw_build_symbols_archive() {
  local root=${MW_BUILD_ROOT:-$MW_ROOT/build} setup version archive
  setup=$(basename "$(mw_setup_file x86_64)")
  version=${setup#Mendwell-}
  version=${version%-x64-setup.exe}
  archive=$MW_SHIP_ARTEFACTS/Mendwell-$version-symbols.tar.xz
  if [[ -f $archive && -z $(find "$root/x86_64/setup/symbols" "$root/i686/setup/symbols" -newer "$archive") ]]; then
    echo "$(basename "$archive"): up to date"
    return 0
  fi
  rm -f "$archive"
  if ! tar -cf - -C "$root/x86_64/setup/symbols" x64 -C "$root/i686/setup/symbols" x86 |
    XZ_OPT="-2 -T0" xz >"$archive.partial" || ! mv "$archive.partial" "$archive"; then
    rm -f "$archive.partial"
    echo "ship: the symbols archive $archive could not be written" >&2
    return 1
  fi
  echo "$(basename "$archive"): $(stat -c %s "$archive") bytes, holding:"
  tar -tJf "$archive" | grep -v '/$' | sed 's/^/    /'
}

# --- the end-to-end test ---------------------------------------------------

MW_SHIP_KEY='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Quiverly Mendwell 2001'
MW_SHIP_LINK_CLSID='{2655BE63-1A39-4225-847E-114F1FD2F382}'  # the link label's class

mw_ship_fail() {
  echo "ship: FAILED: $*" >&2
  return 1
}

# The Windows path of a path under the prefix's drive C.
mw_ship_win() {
  local unix=$1
  local relative=${unix#"$WINEPREFIX/drive_c/"}
  echo "C:\\${relative//\//\\}"
}

# mw_ship_reg_value KEY NAME: the value's data as reg query prints it.
mw_ship_reg_value() {
  "$WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# Waits (at most a minute) until a condition holds: the uninstaller hands its
# work to a copy of itself in the temporary folder and returns at once.
mw_ship_wait_for() {
  local tries=0
  until "$@"; do
    tries=$((tries + 1))
    ((tries > 120)) && return 1
    sleep 0.5
  done
}

# The setup's /D= must come last and unquoted, also with blanks in it; wine64
# would quote an argument with blanks, so the line goes through cmd as typed.
mw_ship_run_setup() {
  "$WINE" cmd /c "$MW_SHIP_SETUP /S /D=$(mw_ship_win "$MW_SHIP_DIR")" >/dev/null 2>&1
}

mw_ship_files_left() {
  (cd "$MW_SHIP_DIR" && find . | LC_ALL=C sort | tr '\n' ' ')
}

# After the uninstall: no entry, and only the files the test put there as a
# user would, with their folders.
mw_ship_only_user_files_left() {
  ! "$WINE" reg query "$MW_SHIP_KEY" >/dev/null 2>&1 &&
    [[ $(mw_ship_files_left) == ". ./Examples ./Examples/demo-app ./Examples/demo-app/mine ./Examples/demo-app/mine/notes.txt ./Mendwell Builder Log.txt " ]]
}

# Applies a patcher unattended to a copy of the old version and compares the
# result with the new one.
mw_ship_apply_and_compare() {
  local patcher=$1 label=$2 target
  target=$(mktemp -d "$WINEPREFIX/drive_c/mw-e2e/apply.XXXXXX")
  cp -r "$MW_SHIP_EXAMPLE/v1/." "$target/"
  "$WINE" "$patcher" /S "/D=$(mw_ship_win "$target")" >/dev/null 2>&1
  local code=$?
  ((code == 0)) || { mw_ship_fail "$label: the patcher exited with $code"; return 1; }
  diff -r "$target" "$MW_SHIP_EXAMPLE/v2" >/dev/null ||
    { mw_ship_fail "$label: the updated folder differs from the new version"; return 1; }
  echo "  $label: applied with /S, the folder is now the new version"
}

mw_ship_e2e() {
  local setup native_mwbuild waits=()
  setup=$(mw_setup_file x86_64) || true
  native_mwbuild="${MW_BUILD_ROOT:-$MW_ROOT/build}/native/src/programs/mwbuild"
  [[ -n $setup ]] || { mw_ship_fail "no x64 setup program (mw_build_setups)"; return 1; }
  [[ -x $native_mwbuild ]] || { mw_ship_fail "no native mwbuild"; return 1; }
  [[ -n ${WINEPREFIX:-} ]] || { mw_ship_fail "no wine session (mw_wine_start)"; return 1; }
  local contents
  contents="$(dirname "$setup")/stage/contents.txt"
  rm -rf "$WINEPREFIX/drive_c/mw-e2e"
  mkdir -p "$WINEPREFIX/drive_c/mw-e2e/work"
  MW_SHIP_DIR="$WINEPREFIX/drive_c/mw-e2e/Quiverly Mendwell"
  MW_SHIP_EXAMPLE="$MW_ROOT/examples/demo-app"
  echo "== end to end: $(basename "$setup") under wine64"

  # A newer copy on the machine: the setup refuses and installs nothing.
  cp "$setup" "$WINEPREFIX/drive_c/mw-e2e/"
  MW_SHIP_SETUP="C:\\mw-e2e\\$(basename "$setup")"
  "$WINE" reg add "$MW_SHIP_KEY" /v DisplayVersion /d 99.0.0.0 /f >/dev/null 2>&1
  mw_ship_run_setup
  local code=$?
  ((code == 3)) || { mw_ship_fail "over a newer version the setup exited with $code, not 3"; return 1; }
  [[ ! -e $MW_SHIP_DIR ]] || { mw_ship_fail "the setup wrote files over a newer version"; return 1; }
  "$WINE" reg delete "$MW_SHIP_KEY" /f >/dev/null 2>&1
  echo "  over a newer version: refused (exit code 3), nothing installed"

  # 1. Install silently into a folder of our own.
  mw_ship_run_setup
  code=$?
  ((code == 0)) || { mw_ship_fail "the silent install exited with $code"; return 1; }
  local file missing=0
  while IFS= read -r file; do
    [[ -f $MW_SHIP_DIR/$file ]] || { echo "  missing: $file" >&2; missing=1; }
  done <"$contents"
  [[ -f $MW_SHIP_DIR/Uninstall.exe ]] || { echo "  missing: Uninstall.exe" >&2; missing=1; }
  ((missing == 0)) || { mw_ship_fail "installed files are missing"; return 1; }
  echo "  installed $(wc -l <"$contents") files and Uninstall.exe into $(mw_ship_win "$MW_SHIP_DIR")"
  # The programs as a user gets them: no debugging information, a link to
  # the symbols kept apart.
  local program sections
  for program in MwBuilder.exe MwDiag.exe QvPC.exe QvSupportCtls.ocx; do
    sections=$(x86_64-w64-mingw32-objdump -h "$MW_SHIP_DIR/$program") ||
      { mw_ship_fail "cannot read the sections of $program"; return 1; }
    if grep -q ' \.debug_' <<<"$sections" || ! grep -q ' \.gnu_debuglink ' <<<"$sections"; then
      mw_ship_fail "the installed $program carries debugging information or no link to its symbols"
      return 1
    fi
  done
  echo "  the installed programs carry no debugging information, only a link to their symbols"

  # 2. The control library is registered where COM finds it.
  local server
  server=$("$WINE" reg query "HKLM\\Software\\Classes\\CLSID\\$MW_SHIP_LINK_CLSID\\InprocServer32" /ve 2>/dev/null |
    tr -d '\r' | sed -n 's/^ *(Default) *REG_[A-Z_]* *//p')
  [[ ${server,,} == "$(mw_ship_win "$MW_SHIP_DIR" | tr '[:upper:]' '[:lower:]')\\qvsupportctls.ocx" ]] ||
    { mw_ship_fail "QvSupportCtls.ocx is not registered (the link label's server is '$server')"; return 1; }
  echo "  QvSupportCtls.ocx registered: $server"

  # 3. The uninstall entry.
  local version expected_version
  expected_version=$(basename "$setup" | sed -E 's/^Mendwell-(.*)-x64-setup\.exe$/\1/')
  [[ $(mw_ship_reg_value "$MW_SHIP_KEY" DisplayName) == "Quiverly Mendwell 2001" ]] ||
    { mw_ship_fail "DisplayName of the uninstall entry"; return 1; }
  version=$(mw_ship_reg_value "$MW_SHIP_KEY" DisplayVersion)
  [[ $version == "$expected_version" ]] || { mw_ship_fail "DisplayVersion '$version'"; return 1; }
  [[ $(mw_ship_reg_value "$MW_SHIP_KEY" Publisher) == Quiverly ]] ||
    { mw_ship_fail "Publisher of the uninstall entry"; return 1; }
  [[ $(mw_ship_reg_value "$MW_SHIP_KEY" InstallLocation) == "$(mw_ship_win "$MW_SHIP_DIR")" ]] ||
    { mw_ship_fail "InstallLocation of the uninstall entry"; return 1; }
  [[ $(mw_ship_reg_value "$MW_SHIP_KEY" UninstallString) == "\"$(mw_ship_win "$MW_SHIP_DIR")\\Uninstall.exe\"" ]] ||
    { mw_ship_fail "UninstallString of the uninstall entry"; return 1; }
  [[ $(mw_ship_reg_value "$MW_SHIP_KEY" EstimatedSize) =~ ^0x[0-9a-f]+$ ]] ||
    { mw_ship_fail "EstimatedSize of the uninstall entry"; return 1; }
  local menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quiverly Mendwell 2001"
  [[ -f "$menu/Mendwell Help.lnk" && -f "$menu/Uninstall Mendwell 2001.lnk" ]] ||
    { mw_ship_fail "the Start-menu shortcuts are missing"; return 1; }
  echo "  uninstall entry: version $version, quoted uninstaller, location and size; Start-menu shortcuts"

  # 4. The diagnostics program finds this one copy.
  if [[ -f $MW_SHIP_DIR/MwDiag.exe ]]; then
    local report="$WINEPREFIX/drive_c/mw-e2e/work/report.txt"
    "$WINE" "$MW_SHIP_DIR/MwDiag.exe" "/report=$(mw_ship_win "$report")" >/dev/null 2>&1
    [[ -s $report ]] || { mw_ship_fail "MwDiag /report= wrote no report"; return 1; }
    tr -d '\r' <"$report" | grep -q '1 copies installed' ||
      { mw_ship_fail "the report does not find one installed copy"; return 1; }
    tr -d '\r' <"$report" | grep -qF "$(mw_ship_win "$MW_SHIP_DIR")" ||
      { mw_ship_fail "the report does not name the installation folder"; return 1; }
    cp "$report" "$MW_SHIP_ARTEFACTS/e2e-diagnostics-report.txt" 2>/dev/null
    echo "  MwDiag /report=: one installed copy, in the installation folder"
  else
    waits+=("MwDiag /report= (MwDiag.exe is not in the setup yet)")
  fi

  # 5. A patch set from two folders, built by the installed builder.
  local work="$WINEPREFIX/drive_c/mw-e2e/work"
  cp -r "$MW_SHIP_EXAMPLE/v1" "$work/old" && cp -r "$MW_SHIP_EXAMPLE/v2" "$work/new"
  "$native_mwbuild" compare "$work/old" "$work/new" --output "$work/day.pts" >/dev/null ||
    { mw_ship_fail "mwbuild compare"; return 1; }
  local patcher="$work/day.exe"
  if [[ -f $MW_SHIP_DIR/MwBuilder.exe ]]; then
    "$WINE" "$MW_SHIP_DIR/MwBuilder.exe" "$(mw_ship_win "$work/day.pts")" /b /q >/dev/null 2>&1
    code=$?
    if ((code != 0)) || [[ ! -f $patcher ]]; then
      # What the builder wrote down is the only account of an unattended run.
      tr -d '\r' <"$MW_SHIP_DIR/Mendwell Builder Log.txt" 2>/dev/null | tail -n 20 >&2
      mw_ship_fail "MwBuilder.exe /b /q exited with $code and built no patcher"
      return 1
    fi
    echo "  MwBuilder.exe day.pts /b /q built $(basename "$patcher")"
  else
    waits+=("MwBuilder.exe /b /q (MwBuilder.exe is not in the setup yet; mwbuild built the patcher)")
    "$native_mwbuild" build "$work/day.pts" --output "$patcher" >/dev/null ||
      { mw_ship_fail "mwbuild build"; return 1; }
  fi
  mw_ship_apply_and_compare "$patcher" "the built patcher" || return 1

  # 6. The same patcher signed with a throwaway certificate.
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Mendwell test signer" \
    -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1 ||
    { mw_ship_fail "openssl could not make a certificate"; return 1; }
  "$native_mwbuild" build "$work/day.pts" --output "$work/signed.exe" \
    --sign-cert "$work/cert.pem" --sign-key "$work/key.pem" >/dev/null ||
    { mw_ship_fail "mwbuild build --sign-cert"; return 1; }
  osslsigncode verify -CAfile "$work/cert.pem" -in "$work/signed.exe" >/dev/null 2>&1 ||
    { mw_ship_fail "the signed patcher's signature does not verify"; return 1; }
  mw_ship_apply_and_compare "$work/signed.exe" "the signed patcher" || return 1
  # Its data changed after signing: refused, nothing touched.
  cp "$work/signed.exe" "$work/tampered.exe"
  local at
  at=$(grep -obaF '%PSH3%' "$work/tampered.exe" | tail -n 1 | cut -d: -f1)
  printf 'X' | dd of="$work/tampered.exe" bs=1 seek=$((at + 10)) conv=notrunc status=none
  local target
  target=$(mktemp -d "$WINEPREFIX/drive_c/mw-e2e/apply.XXXXXX")
  cp -r "$MW_SHIP_EXAMPLE/v1/." "$target/"
  "$WINE" "$work/tampered.exe" /S "/D=$(mw_ship_win "$target")" >/dev/null 2>&1
  code=$?
  ((code == 1)) || { mw_ship_fail "the tampered signed patcher exited with $code, not 1"; return 1; }
  diff -r "$target" "$MW_SHIP_EXAMPLE/v1" >/dev/null ||
    { mw_ship_fail "the tampered signed patcher changed files"; return 1; }
  echo "  signed patcher changed after signing: refused (exit code 1), nothing touched"

  # 7. The help file's topics, read through the help viewer's own protocol.
  local probe="${MW_BUILD_ROOT:-$MW_ROOT/build}/x86_64/tests/help_probe.exe"
  [[ -f $probe ]] || { mw_ship_fail "no help_probe.exe in the x86_64 build"; return 1; }
  "$WINE" "$probe" "$(mw_ship_win "$MW_SHIP_DIR")\\Mendwell.chm" \
    htm/MendwellBuilder_Items_UpdateFile.htm htm/MendwellBuilder_Items_AddFile.htm \
    htm/MendwellBuilder_Items_RemoveFile.htm htm/MendwellBuilder_Items_UpdateFolder.htm \
    htm/MendwellBuilder_Items_EditAdd.htm htm/MendwellBuilder_Items_EditRemove.htm \
    htm/MendwellBuilder_Items_EditUpdate.htm htm/MendwellBuilderPatchSetProperties.htm \
    htm/MendwellBuilderOptions.htm htm/GettingStarted.htm >"$work/help.txt" 2>&1
  code=$?
  ((code == 0)) || { tr -d '\r' <"$work/help.txt" >&2; mw_ship_fail "help topics"; return 1; }
  echo "  help: the help system finds every topic the builder opens ($(grep -cE '^(read|found)' "$work/help.txt") topics)"

  # 8. Uninstall silently: only the user's files stay.
  mkdir -p "$MW_SHIP_DIR/Examples/demo-app/mine"
  echo "user" >"$MW_SHIP_DIR/Mendwell Builder Log.txt"
  echo "user" >"$MW_SHIP_DIR/Examples/demo-app/mine/notes.txt"
  "$WINE" "$MW_SHIP_DIR/Uninstall.exe" /S >/dev/null 2>&1
  # The uninstaller's copy removes the entry before its last files: wait for both.
  mw_ship_wait_for mw_ship_only_user_files_left ||
    { mw_ship_fail "after uninstalling, these files are left: $(mw_ship_files_left)"; return 1; }
  "$WINE" reg query "HKLM\\Software\\Classes\\CLSID\\$MW_SHIP_LINK_CLSID" >/dev/null 2>&1 &&
    { mw_ship_fail "the control library is still registered"; return 1; }
  [[ ! -e $menu ]] || { mw_ship_fail "the Start-menu folder is left"; return 1; }
  echo "  uninstalled silently: entry, registration and shortcuts gone, only the user's files left"

  local step
  for step in "${waits[@]}"; do echo "  waiting: $step"; done
  rm -rf "$WINEPREFIX/drive_c/mw-e2e"
  echo "  end to end: passed"
}

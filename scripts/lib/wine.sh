# A private Wine session for the tests: a throwaway WINEPREFIX, its own
# wineserver and its own Xvfb display. Source it, call mw_wine_start, and
# mw_wine_stop stops exactly what was started (it is also set as the EXIT trap).
#
# After mw_wine_start: WINEPREFIX, DISPLAY and WINE (the wine64 loader) are set,
# and MW_SPARE_DRIVE names an empty drive (M:) mapped onto a folder of the prefix.
#
# MW_WINE_KEEP=FOLDER: that prefix instead of a throwaway one, prepared on
# first use and kept (a job that runs again starts in a second, not twenty).

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
MW_XVFB_PID=

mw_wine_start() {
  export WINEDEBUG=-all
  export WINEPREFIX
  if [[ -n ${MW_WINE_KEEP:-} ]]; then
    WINEPREFIX=$MW_WINE_KEEP
  else
    WINEPREFIX=$(mktemp -d /tmp/mw-wine.XXXXXX)
  fi

  local display=90
  while [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  MW_XVFB_PID=$!
  export DISPLAY=":$display"
  trap mw_wine_stop EXIT

  local waited=0
  until [[ -e /tmp/.X11-unix/X$display ]]; do
    sleep 0.1
    waited=$((waited + 1))
    if ((waited > 100)) || ! kill -0 "$MW_XVFB_PID" 2>/dev/null; then
      echo "wine: Xvfb did not start on $DISPLAY" >&2
      return 1
    fi
  done

  if [[ -f $WINEPREFIX/.mw-prepared ]]; then
    export MW_SPARE_DRIVE=M:
    "$WINESERVER" -p
    return 0
  fi
  mkdir -p "$WINEPREFIX"
  "$WINE" wineboot -i >/dev/null 2>&1
  # A spare drive letter whose root the tests may fill: Wine maps drives only
  # through dosdevices, not through DefineDosDevice.
  mkdir "$WINEPREFIX/spare-drive"
  ln -s "$WINEPREFIX/spare-drive" "$WINEPREFIX/dosdevices/m:"
  export MW_SPARE_DRIVE=M:
  # A crash must end the process, not wait in a dialog; a virtual desktop gives
  # windows a frame and makes closing them quick.
  "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  "$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  "$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  # Z: (the whole Linux file system) as a network drive, as it would be on
  # Windows: programs that walk every fixed drive (the diagnostics program's
  # search for a newer file) then walk C: and the spare drive only.
  "$WINE" reg add 'HKLM\Software\Wine\Drives' /v 'z:' /d network /f >/dev/null 2>&1
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  "$WINESERVER" -p
  # Start the prefix's background services now, with nothing inherited: a
  # service started by a later program would inherit that program's stdout and
  # keep a pipe reading from it open forever.
  "$WINE" cmd.exe /c exit </dev/null >/dev/null 2>&1
  touch "$WINEPREFIX/.mw-prepared"
}

mw_wine_stop() {
  if [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]]; then
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    [[ -n ${MW_WINE_KEEP:-} ]] || rm -rf "$WINEPREFIX"
  fi
  if [[ -n $MW_XVFB_PID ]]; then
    kill "$MW_XVFB_PID" 2>/dev/null || true
    wait "$MW_XVFB_PID" 2>/dev/null || true
    MW_XVFB_PID=
  fi
}

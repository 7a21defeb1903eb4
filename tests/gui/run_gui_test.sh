#!/bin/sh
# Runs a GUI test program under the fixed conditions of the GUI tests: a
# private X server (1280x1024x24, no window manager) and session bus, a
# private XDG_RUNTIME_DIR, X11, scale 1, Adwaita, accessibility on. Without
# xvfb-run the program runs as it is and its tests skip when there is no
# display.
set -u
runtime=$(mktemp -d)
chmod 700 "$runtime"
# The web views' sandbox needs bubblewrap to make namespaces; some
# containers cannot, and then the pages run without it.
if ! bwrap --ro-bind / / true >/dev/null 2>&1; then
  export VESTAMAR_WEB_SANDBOX=0
  echo "run_gui_test.sh: bubblewrap cannot make namespaces here; web views run without their sandbox"
fi
export XDG_RUNTIME_DIR="$runtime" GDK_BACKEND=x11 GDK_SCALE=1 GDK_DPI_SCALE=1 GTK_THEME=Adwaita \
  GNOME_ACCESSIBILITY=1 GTK_USE_PORTAL=0
if command -v xvfb-run >/dev/null 2>&1 && command -v dbus-run-session >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$@"
  status=$?
else
  "$@"
  status=$?
fi
rm -rf "$runtime"
exit $status

#!/bin/sh
# Runs a GUI test program under the fixed conditions of the GUI tests: a
# private X server (1280x1024x24, no window manager) and session bus, a
# private XDG_RUNTIME_DIR, X11, scale 1, Adwaita, accessibility on. Without
# Xvfb or dbus-run-session it fails at once with one line naming what is
# missing: GUI tests that cannot run are a failure, never a pass (leave them
# out on purpose with `ctest -LE gui`).
#
# GTK's and GLib's criticals abort the program (G_DEBUG=fatal-criticals), and
# a run whose standard error holds a GTK or GLib critical or warning, or a
# failed assertion, from our processes fails even when its tests passed: the
# web engine's own processes are not ours and are left out, and so is GTK's
# "no trigger event" for a menu an assistive technology opens (the tests
# drive menus through AT-SPI, where no event exists to hand GTK).
set -u
for tool in Xvfb dbus-run-session; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "run_gui_test.sh: $tool is missing (scripts/install-deps installs it); GUI tests cannot run" >&2
    exit 1
  fi
done
runtime=$(mktemp -d)
chmod 700 "$runtime"
# The web views' sandbox needs bubblewrap to make namespaces; some
# containers cannot, and then the pages run without it.
if ! bwrap --ro-bind / / true >/dev/null 2>&1; then
  export VESTAMAR_WEB_SANDBOX=0
  echo "run_gui_test.sh: bubblewrap cannot make namespaces here; web views run without their sandbox"
fi
errors="$runtime/stderr"
# Nobody answers a modal offer to stop a page that runs past its call limit:
# unattended, none is made (the test of the offer asks for it itself).
export XDG_RUNTIME_DIR="$runtime" GDK_BACKEND=x11 GDK_SCALE=1 GDK_DPI_SCALE=1 GTK_THEME=Adwaita \
  GNOME_ACCESSIBILITY=1 GTK_USE_PORTAL=0 G_DEBUG=fatal-criticals VESTAMAR_UNATTENDED=1
# Xvfb picks a free display itself (-displayfd), so entries that run side by
# side never race for one as xvfb-run -a's guess does.
status=1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$runtime/display" 2>"$runtime/xvfb.log" &
xvfb=$!
tries=0
while [ ! -s "$runtime/display" ] && [ $tries -lt 200 ] && kill -0 $xvfb 2>/dev/null; do
  sleep 0.05
  tries=$((tries + 1))
done
if [ -s "$runtime/display" ]; then
  DISPLAY=":$(head -n 1 "$runtime/display")" dbus-run-session -- "$@" 2>"$errors"
  status=$?
else
  echo "run_gui_test.sh: Xvfb did not start:" >&2
  cat "$runtime/xvfb.log" >&2
  : >"$errors"
fi
kill $xvfb 2>/dev/null
wait $xvfb 2>/dev/null
cat "$errors" >&2
complaints=$(grep -E 'Gtk-CRITICAL|GLib-CRITICAL|GLib-GObject-CRITICAL|Gdk-CRITICAL|Gtk-WARNING|assertion .* failed' \
  "$errors" | grep -v -E '^\(WebKit(Web|Network)Process' |
  grep -v -F 'no trigger event for menu popup')
if [ -n "$complaints" ]; then
  echo "run_gui_test: GTK complained:" >&2
  echo "$complaints" >&2
  [ "$status" -ne 0 ] || status=1
fi
rm -rf "$runtime"
exit $status

# Sourced by the tests that play the window on a virtual display: without
# xvfb-run they say so and exit 77 (CTest's skip); otherwise they get a
# scratch folder $work, removed on exit.
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: the window is not tried"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

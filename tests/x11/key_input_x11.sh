#!/usr/bin/env bash
# Runs an X11 test (its command line follows) on a private Xvfb. Skips, with status 77,
# only where Xvfb is not installed.
set -uo pipefail
if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed"
  exit 77
fi
source "$(dirname "$0")/../e2e/e2e_lib.sh"
start_xvfb
"$@"
status=$?
exit $status

#!/usr/bin/env bash
# Debian's package checker over the package that `make package` made.
#
#   bash scripts/lint-package.sh BUILD_DIR
#
# Prints all that lintian lists and fails when it calls anything an error
# or a warning but the maintainer's address (in the control file and the changelog), which
# stays at localhost until the project has a mail domain of its own. Without
# lintian it says so and passes; without a package in BUILD_DIR it fails.
set -euo pipefail
build=${1:?usage: lint-package.sh BUILD_DIR}
# The package of the version just built: the newest in the folder. Found
# without a pipe, so that a folder without one reaches the message below.
deb=
for f in "$build"/*.deb; do
  [[ -f $f ]] || continue
  if [[ -z $deb || $f -nt $deb ]]; then deb=$f; fi
done
[[ -n $deb ]] || { echo "lint-package: no .deb in $build" >&2; exit 1; }
if ! command -v lintian > /dev/null; then
  echo "lint-package: lintian is not installed (scripts/setup.sh package); the package is not checked"
  exit 0
fi
echo "lintian $(basename "$deb"):"
report=$(lintian --fail-on none --tag-display-limit 0 "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[[ -n $report ]] && echo "$report"
errors=$(grep -E '^(E|W): ' <<< "$report" | grep -Ev ' bogus-mail-host(-in-debian-changelog)? ' || true)
if [[ -n $errors ]]; then
  echo "lint-package: lintian calls the package faulty or doubtful:" >&2
  echo "$errors" >&2
  exit 1
fi

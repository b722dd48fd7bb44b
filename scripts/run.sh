#!/usr/bin/env bash
# Sets everything up and starts the game in a window.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh" "$here/build"
for program in quiblo quiblo_viewer quiblo_demo; do
  if [ -x "$here/build/bin/$program" ]; then
    exec "$here/build/bin/$program" "$@"
  fi
done
echo "no program was built" >&2
exit 1

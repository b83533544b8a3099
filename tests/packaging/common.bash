# Sourced by the packaging checks. The script's arguments: the program, the
# output directory.
set -u
program=$1
out=$2
name=$(basename "$0" .sh)
build=$(dirname "$program")
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
mkdir -p "$out"

fail() {
  echo "FAIL: $*"
  exit 1
}
# Exit code 77 tells ctest the check was skipped.
skip_without() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "SKIP: $tool is not installed"
      exit 77
    }
  done
}

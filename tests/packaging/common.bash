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

# Runs a thumbnailer entry's command as a file manager does: each word of
# its Exec, the field codes replaced by the size, the drawing and the image,
# and the program found in the folder given.
thumbnail() { # entry folder size input output
  local words=() word command=()
  read -r -a words <<<"$(sed -n 's/^Exec=//p' "$1")"
  for word in "${words[@]}"; do
    case $word in
      %s) command+=("$3") ;;
      %i) command+=("$4") ;;
      %o) command+=("$5") ;;
      *) command+=("$word") ;;
    esac
  done
  env -u DISPLAY PATH="$2:/usr/bin:/bin" "${command[@]}"
}

# Whether the PNG image is size pixels on its longer side.
longer_side_is() { # image size
  local width height
  read -r width height <<<"$(identify -format '%w %h' "$1" 2>/dev/null)" || return 1
  [ -n "$width" ] && [ "$((width > height ? width : height))" = "$2" ]
}

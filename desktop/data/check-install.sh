#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what landed there as a desktop sees it: the
# desktop file and the metainfo pass their validators, the icon is there at every size, an .mpr
# file is known by its MIME type, and the file manager's database offers the application for
# .mpr files and for folders.
# Usage: check-install.sh <build folder> <application id> <MIME type> <an .mpr file>
set -euo pipefail
build=$1 id=$2 mime=$3 sample_mpr=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/usr
share=$prefix/share
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
[[ -x $prefix/bin/korvane-companion ]] || fail "the program is not installed"

# Both print what they find; anything worth a line counts, so that warnings do not pile up.
out=$(desktop-file-validate "$share/applications/$id.desktop" 2>&1) || fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --explain "$share/metainfo/$id.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $out"
echo "$out"

for size in 16 22 24 32 48 64 128 256 512; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ -f $icon ]] || fail "no icon at ${size}x${size}"
  # Width and height in the PNG header: bytes 16 to 23.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ $width == "$size" && $height == "$size" ]] || fail "the ${size}x${size} icon is ${width}x${height}"
done

# The desktop's databases, built from this installation alone, as the package's triggers build them.
# TryExec: a desktop offers the program only where it finds it on PATH.
export XDG_DATA_DIRS=$share XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config PATH=$prefix/bin:$PATH
out=$(update-mime-database "$share/mime" 2>&1)
[[ -z $out ]] || fail "update-mime-database: $out"
update-desktop-database "$share/applications"
cp "$sample_mpr" "$scratch/Order Desk.MPR"
type=$(gio info -a standard::content-type "$scratch/Order Desk.MPR" | sed -n 's/^ *standard::content-type: //p')
[[ $type == "$mime" ]] || fail "an .MPR file is $type, not $mime"
for type in "$mime" inode/directory; do
  offered=$(gio mime "$type")
  grep -q "^[[:space:]]*$id.desktop$" <<<"$offered" || fail "$id.desktop is not offered for $type: $offered"
done
echo "installed and valid: $id"

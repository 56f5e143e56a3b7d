#!/usr/bin/env bash
# Checks the Windows zip of a cross build:
#   zip_test.sh BUILD_DIR SOURCE_DIR VERSION
# It makes the zip of BUILD_DIR, then builds the programs again in another
# folder, under another umask and at another time, and makes that build's
# zip: the two are the same bytes. It checks the entries (names, order,
# permissions, times), what they hold, and each program's time stamp,
# hardening, version resource, imports and run on the example. Last, the
# second build, configured again with another SOURCE_DATE_EPOCH, carries
# that time in its programs and entries.
# The environment names the tools: PANEL_WINE_RUN (runs a Windows program),
# PANEL_OBJDUMP, PANEL_NM and PANEL_WINDRES (the cross toolchain's),
# PANEL_TOOLCHAIN (the toolchain file), PANEL_BUILD_TYPE, PANEL_GENERATOR
# and PANEL_PROGRAMS (the programs packaged).
set -euo pipefail
build=$1 source=$2 version=$3
read -r -a programs <<<"${PANEL_PROGRAMS:-panelpas panelc}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
top=panelgen-$version-win64

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in zip zipinfo unzip; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

# The zip of the build folder BUILD as FILE.
make_zip() {
  cmake -DSETTINGS="$1/zip_settings.cmake" -DOUTPUT="$2" -P "$source/packaging/make_zip.cmake" \
    || fail "could not make the zip of $1"
}

# The time of the zip entries and the programs, as BUILD's configure took it.
epoch_of() { sed -n 's/^set(EPOCH \([0-9]*\))$/\1/p' "$1/zip_settings.cmake"; }

# Checks that every entry of ZIP and every program in it carry EPOCH.
carries_time() {
  local zip=$1 epoch=$2 stamp expected_stamp program
  dos_time=$(TZ=UTC0 date -d "@$epoch" +%Y%m%d.%H%M%S)
  while read -r mode _ _ _ _ _ time name; do
    [ "$time" = "$dos_time" ] || fail "$name has the time $time, not $dos_time"
    case $name in
    *.exe) [ "$mode" = -rwxr-xr-x ] || fail "$name has the permissions $mode" ;;
    *) [ "$mode" = -rw-r--r-- ] || fail "$name has the permissions $mode" ;;
    esac
  done < <(zipinfo -T -s "$zip" | grep "$top/")
  rm -rf "$scratch/stamps" && mkdir "$scratch/stamps"
  unzip -q "$zip" -d "$scratch/stamps"
  expected_stamp=$(LC_ALL=C TZ=UTC0 date -d "@$epoch" '+%a %b %e %H:%M:%S %Y')
  for program in "${programs[@]}"; do
    stamp=$(LC_ALL=C TZ=UTC0 "$PANEL_OBJDUMP" -p "$scratch/stamps/$top/$program.exe" | sed -n 's/^Time\/Date[[:space:]]*//p')
    [ "$stamp" = "$expected_stamp" ] || fail "$program.exe has the time stamp '$stamp', not '$expected_stamp'"
  done
}

umask 0022
make_zip "$build" "$scratch/first/$top.zip"
first=$scratch/first/$top.zip
epoch=$(epoch_of "$build")
[ -n "$epoch" ] || fail "no SOURCE_DATE_EPOCH in $build/zip_settings.cmake"

# The entries: the programs and their pages, the documents and the
# examples, in the order of their names' bytes, without folders' entries.
entries=$(zipinfo -1 "$first")
expected=$(
  for program in "${programs[@]}"; do echo "$top/$program.exe"; echo "$top/$program.html"; done
  printf '%s\n' "$top/LICENSE.txt" "$top/NEWS.txt" "$top/README.txt"
  if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$source" ls-files examples | sed "s|^|$top/|"
  else
    (cd "$source" && find examples -type f) | sed "s|^|$top/|"
  fi | LC_ALL=C sort
)
expected=$(LC_ALL=C sort <<<"$expected")
[ "$entries" = "$expected" ] || fail "the zip holds, in this order:
$entries
and should hold:
$expected"
carries_time "$first" "$epoch"

# What the entries hold.
unzip -q "$first" -d "$scratch/unpacked"
folder=$scratch/unpacked/$top
cmp "$folder/LICENSE.txt" "$source/LICENSE" || fail "LICENSE.txt is not the licence"
cmp "$folder/NEWS.txt" "$source/NEWS.md" || fail "NEWS.txt is not the changelog"
for file in $(cd "$folder" && find examples -type f); do
  cmp "$folder/$file" "$source/$file" || fail "$file differs from the source's"
done
for text in "panelgen $version for 64-bit Windows" "chcp 65001" "In cmd:" "In PowerShell" \
            'xcopy /e /i examples my-screens' '..\panelpas.exe form'; do
  grep -qF "$text" "$folder/README.txt" || fail "README.txt does not say: $text"
done
for program in "${programs[@]}"; do
  grep -qF "$program.exe" "$folder/README.txt" || fail "README.txt does not tell of $program.exe"
  grep -q "<b>$program</b>" "$folder/$program.html" || fail "$program.html is not its manual page"
  exe=$folder/$program.exe
  # Linked so that nothing beyond the system's own DLLs is needed.
  dlls=$("$PANEL_OBJDUMP" -p "$exe" | sed -n 's/^.*DLL Name: //p' | tr 'A-Z' 'a-z')
  [ -n "$dlls" ] || fail "$program.exe imports nothing: $PANEL_OBJDUMP did not read it"
  for dll in $dlls; do
    case $dll in
    kernel32.dll | msvcrt.dll | shell32.dll | user32.dll | advapi32.dll | ucrtbase.dll | api-ms-win-*) ;;
    *) fail "$program.exe needs $dll, which Windows does not have" ;;
    esac
  done
  # Loaded anywhere, at a 64-bit address too, its data never run; and
  # (in the build's copy, which keeps its symbols) a guarded stack.
  header=$("$PANEL_OBJDUMP" -p "$exe")
  for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
    grep -qE "^[[:space:]]+$flag\$" <<<"$header" || fail "$program.exe is not marked $flag"
  done
  symbols=$("$PANEL_NM" "$build/$program.exe") || fail "$PANEL_NM cannot read $program.exe"
  grep -q ' __stack_chk_fail$' <<<"$symbols" || fail "$program.exe has no stack guard"
  # The version resource: product, version and licence.
  resource=$("$PANEL_WINDRES" -i "$exe" -O rc) || fail "$PANEL_WINDRES cannot read $program.exe"
  IFS=. read -r major minor patch <<<"$version"
  licence=$(head -n 1 "$source/LICENSE")
  for line in "FILEVERSION $major, $minor, $patch, 0" "PRODUCTVERSION $major, $minor, $patch, 0" \
              'VALUE "ProductName", "panelgen"' "VALUE \"ProductVersion\", \"$version\"" \
              "VALUE \"FileVersion\", \"$version\"" "VALUE \"OriginalFilename\", \"$program.exe\"" \
              "VALUE \"License\", \"$licence\""; do
    grep -qF "$line" <<<"$resource" || fail "$program.exe's version resource lacks $line:
$resource"
  done
done
# The programs in the zip run on the example.
for program in panelpas:.inc panelc:.h; do
  work=$(mktemp -d -p "$scratch")
  cp "$folder/examples/form.scr" "$folder/examples/form.ent" "$work/"
  (cd "$work" && "$PANEL_WINE_RUN" "$folder/${program%%:*}.exe" form >/dev/null) || fail "${program%%:*}.exe did not run"
  cmp "$work/form${program#*:}" "$source/examples/form${program#*:}" || fail "${program%%:*}.exe wrote other bytes"
done

# Another folder, umask and time: the same zip, byte for byte.
umask 0002
sleep 2
second=$scratch/another-build-folder
settings=(-DCMAKE_BUILD_TYPE="$PANEL_BUILD_TYPE" -DPANEL_TESTS=OFF --toolchain "$PANEL_TOOLCHAIN")
SOURCE_DATE_EPOCH=$epoch cmake -S "$source" -B "$second" -G "$PANEL_GENERATOR" "${settings[@]}" >/dev/null \
  || fail "the second build does not configure"
cmake --build "$second" -j4 >/dev/null || fail "the second build does not build"
make_zip "$second" "$scratch/second/$top.zip"
if ! cmp "$first" "$scratch/second/$top.zip"; then
  unzip -q "$scratch/second/$top.zip" -d "$scratch/second/unpacked"
  diff <(zipinfo -v "$first" | grep -v '^Archive:') <(zipinfo -v "$scratch/second/$top.zip" | grep -v '^Archive:') | head -40
  for file in $(zipinfo -1 "$first"); do
    cmp -s "$scratch/unpacked/$file" "$scratch/second/unpacked/$file" || echo "differs: $file"
  done
  fail "the zips of two builds differ"
fi

# Configured again with another SOURCE_DATE_EPOCH, the programs are linked
# again and carry it, as do the entries.
other=1700000000
SOURCE_DATE_EPOCH=$other cmake -S "$source" -B "$second" >/dev/null || fail "the second build does not configure again"
cmake --build "$second" -j4 >/dev/null || fail "the second build does not build again"
make_zip "$second" "$scratch/other/$top.zip"
carries_time "$scratch/other/$top.zip" "$other"
echo "ok: the zip"

#!/usr/bin/env bash
# Checks what a user installs: package_test.sh install|man|deb BUILD_DIR SOURCE_DIR VERSION
# or, in a Windows build, package_test.sh zip BUILD_DIR SOURCE_DIR VERSION RUNNER OBJDUMP
# where RUNNER runs a Windows program (wine-run) and OBJDUMP reads its imports.
# Exits 77 (skipped) when a tool it needs is not on the machine.
set -euo pipefail
check=$1 build=$2 source=$3 version=$4 runner=${5:-} objdump=${6:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || { echo "skipped: $1 is not installed"; exit 77; }; }

# Runs PROGRAM on the shipped example in a folder of its own and compares the
# result with the shipped output.
runs_on_example() {
  local program=$1 extension=$2 folder
  folder=$(mktemp -d -p "$scratch")
  cp "$source/examples/form.scr" "$source/examples/form.ent" "$folder/"
  (cd "$folder" && ${runner:+"$runner"} "$program" form >/dev/null) || fail "$program did not run"
  cmp "$folder/form$extension" "$source/examples/form$extension" || fail "$program wrote other bytes"
}

case $check in
install)
  DESTDIR="$scratch/root" cmake --install "$build" --prefix /opt/panel >/dev/null
  actual=$(cd "$scratch/root" && find . \( -type f -o -type l \) | sort | tr '\n' ' ')
  expected="./opt/panel/bin/panelc ./opt/panel/bin/panelpas ./opt/panel/share/man/man1/panelc.1 ./opt/panel/share/man/man1/panelpas.1 "
  [ "$actual" = "$expected" ] || fail "installed files: $actual"
  runs_on_example "$scratch/root/opt/panel/bin/panelpas" .inc
  runs_on_example "$scratch/root/opt/panel/bin/panelc" .h
  ;;
man)
  need man
  for program in panelpas panelc; do
    page=$build/$program.1
    if command -v mandoc >/dev/null; then
      lint=$(mandoc -Tlint -W warning "$page" 2>&1) || fail "mandoc: $lint"
    else
      need groff
      lint=$(groff -man -ww -z "$page" 2>&1) || fail "groff: $lint"
    fi
    [ -z "$lint" ] || fail "$program.1: $lint"
    text=$(MANWIDTH=80 man -l "$page" 2>&1) || fail "man -l $page"
    for heading in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" DIAGNOSTICS FILES CAVEATS; do
      grep -q "^$heading" <<<"$text" || fail "$program.1 has no $heading"
    done
    grep -q "$program $version" <<<"$text" || fail "$program.1 does not show version $version"
    # The example in the page is what the program really writes.
    folder=$(mktemp -d -p "$scratch")
    printf '  Name:\r\n  Age:\r\n' >"$folder/person.scr"
    printf '  Name: ____________\r\n  Age:  99\r\n' >"$folder/person.ent"
    (cd "$folder" && "$build/$program" person >/dev/null)
    generated=$folder/person.h
    [ "$program" = panelpas ] && generated=$folder/person.inc
    tr -d '\r' <"$generated" | cmp - "$source/docs/example-$program.txt" || fail "$program.1 example is stale"
  done
  ;;
deb)
  need cpack
  need dpkg-deb
  (cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null)
  deb=$(ls "$scratch"/out/*.deb)
  contents=$(dpkg-deb --contents "$deb")
  for path in ./usr/bin/panelpas ./usr/bin/panelc ./usr/share/man/man1/panelpas.1 ./usr/share/man/man1/panelc.1; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
  done
  [ "$(dpkg-deb --field "$deb" Package)" = panelgen ] || fail "package name"
  [ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "package version"
  [ "$(dpkg-deb --field "$deb" Section)" = devel ] || fail "package section"
  [ -n "$(dpkg-deb --field "$deb" Maintainer)" ] || fail "no maintainer"
  description=$(dpkg-deb --field "$deb" Description)
  [ "$(wc -l <<<"$description")" -gt 1 ] || fail "no long description"
  dpkg-deb --extract "$deb" "$scratch/unpacked"
  runs_on_example "$scratch/unpacked/usr/bin/panelpas" .inc
  runs_on_example "$scratch/unpacked/usr/bin/panelc" .h
  ;;
zip)
  need cpack
  (cd "$scratch" && cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null)
  zip=$scratch/out/panelgen-$version-win64.zip
  [ -f "$zip" ] || fail "no $zip"
  (cd "$scratch" && cmake -E tar xf "$zip")
  top=$scratch/panelgen-$version-win64
  actual=$(cd "$top" && find . -type f | sort | tr '\n' ' ')
  expected="./README.md ./panelc.exe ./panelc.html ./panelpas.exe ./panelpas.html "
  [ -f "$source/LICENSE" ] && expected="./LICENSE.txt $expected"
  [ "$actual" = "$expected" ] || fail "packaged files: $actual"
  [ -f "$source/LICENSE" ] && { cmp "$top/LICENSE.txt" "$source/LICENSE" || fail "licence differs"; }
  cmp "$top/README.md" "$source/README.md" || fail "README differs"
  for program in panelpas panelc; do
    grep -q "<b>$program</b>" "$top/$program.html" || fail "$program.html is not its manual page"
    # Linked so that nothing beyond the system's own DLLs is needed.
    dlls=$("$objdump" -p "$top/$program.exe" | sed -n 's/^.*DLL Name: //p' | tr 'A-Z' 'a-z')
    [ -n "$dlls" ] || fail "$program.exe imports nothing: $objdump did not read it"
    for dll in $dlls; do
      case $dll in
      kernel32.dll | msvcrt.dll | shell32.dll | user32.dll | advapi32.dll | ucrtbase.dll | api-ms-win-*) ;;
      *) fail "$program.exe needs $dll, which Windows does not have" ;;
      esac
    done
  done
  runs_on_example "$top/panelpas.exe" .inc
  runs_on_example "$top/panelc.exe" .h
  ;;
*)
  fail "unknown check $check"
  ;;
esac
echo "ok: $check"

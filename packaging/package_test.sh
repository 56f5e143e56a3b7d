#!/usr/bin/env bash
# Checks what a user installs and what a packager or a parent project gets:
#   package_test.sh install|man|changelog|deb|source|subproject BUILD_DIR SOURCE_DIR VERSION DATE
# and in a Windows build
#   package_test.sh zip BUILD_DIR SOURCE_DIR VERSION DATE RUNNER OBJDUMP
# where RUNNER runs a Windows program (wine-run) and OBJDUMP reads its imports.
# PANEL_PROGRAMS names the programs installed, each with its manual page;
# PANEL_HELPERS the helper programs, each a path below the prefix.
# Exits 77 (skipped) when a tool it needs is not on the machine.
set -euo pipefail
check=$1 build=$2 source=$3 version=$4 date=$5 runner=${6:-} objdump=${7:-}
read -r -a programs <<<"${PANEL_PROGRAMS:-panelpas panelc}"
read -r -a helpers <<<"${PANEL_HELPERS:-}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || { echo "skipped: $1 is not installed"; exit 77; }; }

# The files installed below PREFIX, sorted, one a line.
installed_files() {
  local prefix=$1 program helper
  {
    for program in "${programs[@]}"; do
      echo "$prefix/bin/$program"
      echo "$prefix/share/man/man1/$program.1.gz"
    done
    for helper in "${helpers[@]}"; do echo "$prefix/$helper"; done
    echo "$prefix/share/doc/panelgen/changelog.gz"
    echo "$prefix/share/doc/panelgen/copyright"
  } | LC_ALL=C sort
}

# Runs PROGRAM on the shipped example in a folder of its own and compares the
# result with the shipped output.
runs_on_example() {
  local program=$1 extension=$2 folder
  folder=$(mktemp -d -p "$scratch")
  cp "$source/examples/form.scr" "$source/examples/form.ent" "$folder/"
  (cd "$folder" && ${runner:+"$runner"} "$program" form >/dev/null) || fail "$program did not run"
  cmp "$folder/form$extension" "$source/examples/form$extension" || fail "$program wrote other bytes"
}

# Whether panel is among the programs (it is built where CLI11 is found).
with_panel=false
for program in "${programs[@]}"; do [ "$program" = panel ] && with_panel=true; done

# Checks an installed panel on the shipped example: panel check finds
# nothing and panel show draws it.
panel_runs_on_example() {
  local program=$1 folder
  folder=$(mktemp -d -p "$scratch")
  cp "$source/examples/form.scr" "$source/examples/form.ent" "$folder/"
  [ -z "$(cd "$folder" && "$program" check form)" ] || fail "panel check finds something in the example"
  (cd "$folder" && "$program" show form.scr | grep -q '^ 2│  ║ *CUSTOMER ENTRY') || fail "panel show did not draw the example"
  # paint is run by the helper program, which panel finds where it is installed.
  if [ ${#helpers[@]} -gt 0 ]; then
    "$program" paint --help | grep -q '^Usage: panel paint' || fail "panel paint did not run its helper"
  fi
}

case $check in
install)
  DESTDIR="$scratch/root" cmake --install "$build" --prefix /opt/panel >/dev/null
  actual=$(cd "$scratch/root" && find . \( -type f -o -type l \) | LC_ALL=C sort)
  [ "$actual" = "$(installed_files ./opt/panel)" ] || fail "installed files: $actual"
  runs_on_example "$scratch/root/opt/panel/bin/panelpas" .inc
  runs_on_example "$scratch/root/opt/panel/bin/panelc" .h
  if $with_panel; then panel_runs_on_example "$scratch/root/opt/panel/bin/panel"; fi
  ;;
man)
  need man
  for program in "${programs[@]}"; do
    page=$build/$program.1
    if command -v mandoc >/dev/null; then
      lint=$(mandoc -Tlint -W warning "$page" 2>&1) || fail "mandoc: $lint"
    else
      need groff
      lint=$(groff -man -ww -z "$page" 2>&1) || fail "groff: $lint"
    fi
    [ -z "$lint" ] || fail "$program.1: $lint"
    # Installed compressed as Debian asks: gzip -9n, no name or time inside.
    gzip -9n -c "$page" | cmp - "$page.gz" || fail "$program.1.gz is not $program.1 compressed with gzip -9n"
    text=$(MANWIDTH=80 man -l "$page.gz" 2>&1) || fail "man -l $page.gz"
    # Counted in characters: panel.1 shows the DOS glyphs.
    while IFS= read -r line; do
      [ "$(LC_ALL=C.UTF-8 bash -c 'echo ${#1}' _ "$line")" -le 80 ] \
        || fail "$program.1 has a line wider than 80 columns: $line"
    done <<<"$text"
    grep -q "$program $version" <<<"$text" || fail "$program.1 does not show version $version"
    if [ "$program" = panel ]; then
      headings=$(grep -E '^[A-Z][A-Z ]+$' <<<"$text" | tr '\n' '/')
      [ "$headings" = "NAME/SYNOPSIS/DESCRIPTION/COMMANDS/PROJECT FILE/CHECKS/EXIT STATUS/ENVIRONMENT/FILES/EXAMPLES/SEE ALSO/" ] \
        || fail "panel.1 has the sections $headings"
      # Every command that panel --help lists has its subsection.
      commands=$("$build/panel" --help | awk '/^Subcommands:/ { listed = 1; next } listed && !NF { exit } listed { print $1 }')
      [ -n "$commands" ] || fail "panel --help lists no command"
      for command in $commands; do
        grep -q "^   panel $command\b" <<<"$text" || fail "panel.1 has no subsection for panel $command"
      done
    fi
    case $program in panelpas | panelc) ;; *) continue ;; esac
    # The generators' pages, from one source: sections in a reader's order.
    headings=$(grep -E '^[A-Z][A-Z ]+$' <<<"$text" | tr '\n' '/')
    [ "$headings" = "NAME/SYNOPSIS/DESCRIPTION/FILE FORMATS/EXIT STATUS/DIAGNOSTICS/EXAMPLES/CAVEATS/SEE ALSO/" ] \
      || fail "$program.1 has the sections $headings"
    for page_named in "iconv(1)" "fpc(1)"; do
      grep -A3 '^SEE ALSO' <<<"$text" | grep -qF "$page_named" || fail "$program.1 does not refer to $page_named"
    done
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
changelog)
  # The newest entry of NEWS.md names the version and date set in CMakeLists.txt.
  newest=$(grep -m1 '^## ' "$source/NEWS.md") || fail "NEWS.md has no entry"
  [ "$newest" = "## $version, $date" ] || fail "NEWS.md's newest entry is \"$newest\", not \"## $version, $date\""
  # The package's changelog.gz is the same entry in Debian's format.
  changelog=$(gzip -dc "$build/changelog.gz")
  [ "$(head -n 1 <<<"$changelog")" = "panelgen ($version) unstable; urgency=medium" ] \
    || fail "changelog.gz begins with $(head -n 1 <<<"$changelog")"
  trailer=$(grep -m1 '^ -- ' <<<"$changelog")
  [ "${trailer##*>  }" = "$(LC_ALL=C date -u -d "$date" -R)" ] || fail "changelog.gz dates the release $trailer"
  grep -q "^  \* First release" <<<"$changelog" || fail "changelog.gz lost the entry's items"
  ;;
deb)
  need cpack
  need dpkg-deb
  # Two packages made one after the other are the same, byte for byte.
  for out in out again; do
    (cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/$out" >/dev/null)
    sleep 1
  done
  deb=$(ls "$scratch"/out/*.deb)
  cmp "$deb" "$scratch"/again/*.deb || fail "two packages of the same build differ"
  files=$(dpkg-deb --contents "$deb" | grep -v '^d' | awk '{ print $6 }' | LC_ALL=C sort)
  [ "$files" = "$(installed_files ./usr)" ] || fail "the package holds $files"
  [ "$(dpkg-deb --field "$deb" Package)" = panelgen ] || fail "package name"
  [ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "package version"
  [ "$(dpkg-deb --field "$deb" Section)" = devel ] || fail "package section"
  [ -n "$(dpkg-deb --field "$deb" Maintainer)" ] || fail "no maintainer"
  description=$(dpkg-deb --field "$deb" Description)
  [ "$(wc -l <<<"$description")" -gt 1 ] || fail "no long description"
  dpkg-deb --extract "$deb" "$scratch/unpacked"
  runs_on_example "$scratch/unpacked/usr/bin/panelpas" .inc
  runs_on_example "$scratch/unpacked/usr/bin/panelc" .h
  if $with_panel; then panel_runs_on_example "$scratch/unpacked/usr/bin/panel"; fi
  if command -v lintian >/dev/null; then
    report=$(lintian --pedantic "$deb" 2>&1) || true
    echo "$report"
    # A fully static build expects the tags that name it (PANEL_LINTIAN_EXPECTED,
    # an extended regular expression of tag names).
    expected=${PANEL_LINTIAN_EXPECTED:-}
    faults=$(grep -E '^[EW]: ' <<<"$report" | grep -vE "^E: panelgen: ${expected:-^}( |$)" || true)
    [ -z "$faults" ] || fail "lintian reports errors or warnings: $faults"
  else
    echo "lintian is not installed: the package was not linted"
  fi
  ;;
source)
  need cpack
  (cd "$scratch" && cpack --config "$build/CPackSourceConfig.cmake" -B "$scratch/out" >/dev/null)
  listing=$(tar -tzf "$scratch/out/panelgen-$version.tar.gz")
  outside=$(grep -v "^panelgen-$version/" <<<"$listing" || true)
  [ -z "$outside" ] || fail "the source package holds more than panelgen-$version/: $outside"
  made=$(grep -E "^panelgen-$version/(build[^/]*/|\.git(/|$)|.*CMakeCache\.txt$|usr/)" <<<"$listing" || true)
  [ -z "$made" ] || fail "the source package holds what a build made: $made"
  if command -v git >/dev/null && git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
    while read -r file; do
      [ -e "$source/$file" ] || continue
      grep -qxF "panelgen-$version/$file" <<<"$listing" || fail "the source package lacks $file"
    done < <(git -C "$source" ls-files)
  fi
  ;;
subproject)
  # A parent project that takes this one in with add_subdirectory gets the
  # targets and nothing else: its own package, no install rules or tests of ours.
  mkdir "$scratch/parent"
  cat >"$scratch/parent/CMakeLists.txt" <<PARENT
cmake_minimum_required(VERSION 3.21)
project(parent LANGUAGES CXX)
add_subdirectory("$source" panel)
install(PROGRAMS \$<TARGET_FILE:panelc> DESTINATION libexec/parent)
set(CPACK_PACKAGE_NAME parent)
include(CPack)
enable_testing()
PARENT
  cmake -S "$scratch/parent" -B "$scratch/parent/build" >/dev/null || fail "the parent does not configure"
  cmake --build "$scratch/parent/build" -j8 >/dev/null || fail "the parent does not build"
  DESTDIR="$scratch/root" cmake --install "$scratch/parent/build" --prefix /usr >/dev/null
  installed=$(cd "$scratch/root" && find . -type f | sort | tr '\n' ' ')
  [ "$installed" = "./usr/libexec/parent/panelc " ] || fail "the parent installs $installed"
  grep -q 'CPACK_PACKAGE_NAME "parent"' "$scratch/parent/build/CPackConfig.cmake" \
    || fail "the parent's package settings were changed"
  tests=$(ctest --test-dir "$scratch/parent/build" -N | grep -c '^ *Test *#' || true)
  [ "$tests" = 0 ] || fail "the parent runs $tests tests of ours"
  runs_on_example "$scratch/parent/build/panel/panelc" .h
  ;;
zip)
  need cpack
  (cd "$scratch" && cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null)
  zip=$scratch/out/panelgen-$version-win64.zip
  [ -f "$zip" ] || fail "no $zip"
  (cd "$scratch" && cmake -E tar xf "$zip")
  top=$scratch/panelgen-$version-win64
  actual=$(cd "$top" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
  expected=$(for program in "${programs[@]}"; do echo "./$program.exe"; echo "./$program.html"; done
             echo ./LICENSE.txt; echo ./README.md)
  expected=$(LC_ALL=C sort <<<"$expected" | tr '\n' ' ')
  [ "$actual" = "$expected" ] || fail "packaged files: $actual"
  cmp "$top/LICENSE.txt" "$source/LICENSE" || fail "licence differs"
  cmp "$top/README.md" "$source/README.md" || fail "README differs"
  for program in "${programs[@]}"; do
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

#!/usr/bin/env bash
# Checks what a user installs and what a packager or a parent project gets:
#   package_test.sh install|man|changelog|deb|reproducible|source|subproject|cmake_package BUILD_DIR SOURCE_DIR VERSION DATE
# (the Windows zip has zip_test.sh).
# PANEL_PROGRAMS names the programs installed, each with its manual page;
# PANEL_BUILD_CONFIG the build type, lower case, that names the CMake
# package's file of imported targets; PANEL_HELPERS the helper programs,
# each a path below the prefix.
# Exits 77 (skipped) when a tool it needs is not on the machine.
set -euo pipefail
check=$1 build=$2 source=$3 version=$4 date=$5
read -r -a programs <<<"${PANEL_PROGRAMS:-panelpas panelc}"
read -r -a helpers <<<"${PANEL_HELPERS:-}"
scratch=${PANEL_TEST_SCRATCH:-$(mktemp -d)}
[ -n "${PANEL_TEST_SCRATCH:-}" ] || trap 'rm -rf "$scratch"' EXIT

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
    for file in panelgenConfig panelgenConfigVersion panelgenTargets \
      "panelgenTargets-${PANEL_BUILD_CONFIG:-noconfig}" panel_add_screens; do
      echo "$prefix/lib/cmake/panelgen/$file.cmake"
    done
  } | LC_ALL=C sort
}

# Runs PROGRAM on the shipped example in a folder of its own and compares the
# result with the shipped output.
runs_on_example() {
  local program=$1 extension=$2 folder
  folder=$(mktemp -d -p "$scratch")
  cp "$source/examples/form.scr" "$source/examples/form.ent" "$folder/"
  (cd "$folder" && "$program" form >/dev/null) || fail "$program did not run"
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
      [ "$headings" = "NAME/SYNOPSIS/DESCRIPTION/COMMANDS/PROJECT FILE/FORMS THAT TAKE INPUT/CHECKS/EXIT STATUS/ENVIRONMENT/FILES/EXAMPLES/SEE ALSO/" ] \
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
    report=$(lintian --pedantic -E -I "$deb" 2>&1) || true
    echo "$report"
    # A fully static build expects the tags that name it (PANEL_LINTIAN_EXPECTED,
    # an extended regular expression of tag names).
    expected=${PANEL_LINTIAN_EXPECTED:-}
    faults=$(grep -E '^[EW]: ' <<<"$report" | grep -vE "^E: panelgen: ${expected:-^}( |$)" || true)
    [ -z "$faults" ] || fail "lintian reports errors or warnings: $faults"
    # Of the other tags, only the one the README explains: panelc and
    # panelpas call no C library function that _FORTIFY_SOURCE could check.
    # A sanitizer build leaves _FORTIFY_SOURCE out of every program.
    unfortified='usr/bin/panel(c|pas)'
    [ "${PANEL_SANITIZED:-0}" = 1 ] && unfortified='usr/[^]]+'
    others=$(grep -E '^[A-Z]: ' <<<"$report" | grep -vE '^[EW]: ' \
      | grep -vE "^I: panelgen: hardening-no-fortify-functions \\[${unfortified}\\]\$" || true)
    [ -z "$others" ] || fail "lintian reports what the README does not explain: $others"
  else
    echo "lintian is not installed: the package was not linted"
  fi
  ;;
reproducible)
  # What a packager gets does not depend on where the source and the build
  # are, on the umask, on the time or on a build type given: two copies of
  # the source in folders of different lengths, each configured with none
  # (the default build type) and built and packed under its own umask, a
  # while apart, give the same package byte for byte, one lintian takes.
  need cpack
  need dpkg-deb
  copies=("$scratch/one/panelgen" "$scratch/a-longer-folder/src/panelgen-$version")
  masks=(0002 0022)
  for i in 0 1; do
    copy=${copies[$i]}
    mkdir -p "$copy"
    tar -C "$source" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$copy" -xf -
    (
      umask "${masks[$i]}"
      cmake -S "$copy" -B "$copy/obj-$i" -DPANEL_TESTS=OFF >/dev/null
      cmake --build "$copy/obj-$i" -j4 >/dev/null
      cd "$copy" && cpack -G DEB --config "$copy/obj-$i/CPackConfig.cmake" -B "$copy/deb" >/dev/null 2>&1
    ) || fail "the copy in $copy did not build or pack under umask ${masks[$i]}"
  done
  first=$(ls "${copies[0]}"/deb/*.deb) second=$(ls "${copies[1]}"/deb/*.deb)
  if ! cmp "$first" "$second"; then
    for deb in "$first" "$second"; do
      mkdir -p "$deb.x" && (cd "$deb.x" && ar x "$deb" && tar -tvf data.tar.* && tar -tvzf control.tar.gz)
    done >/dev/null
    diff <(cd "$first.x" && tar -tvf data.tar.*) <(cd "$second.x" && tar -tvf data.tar.*) >&2 || true
    fail "the packages of two folders and umasks differ"
  fi
  if command -v lintian >/dev/null; then
    report=$(lintian --pedantic "$first" 2>&1) || true
    faults=$(grep -E '^[EW]: ' <<<"$report" || true)
    [ -z "$faults" ] || fail "lintian reports, under umask ${masks[0]}: $faults"
  fi
  ;;
source)
  # The source package holds exactly what git tracks: a checkout of the
  # tracked files as they are now, given a stray note and a packager's
  # build folder, packs neither, nor the build folder it is configured in,
  # and two packages made a while apart are the same bytes.
  need git
  git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || { echo "skipped: $source is not a git checkout"; exit 77; }
  clone=$scratch/clone
  mkdir "$clone"
  git -C "$source" ls-files -z | (cd "$source" && xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' _) \
    | tar -C "$source" --null -T - -cf - | tar -C "$clone" -xf -
  git -C "$clone" init --quiet && git -C "$clone" add -A \
    && git -C "$clone" -c user.name=packager -c user.email=packager@example.org commit --quiet -m copy \
    || fail "cannot commit a copy of the tracked files"
  echo "to do" >"$clone/notes.txt"
  mkdir "$clone/obj-x86_64-linux-gnu" && echo made >"$clone/obj-x86_64-linux-gnu/panelc.o"
  cmake -S "$clone" -B "$clone/build" -DPANEL_TESTS=OFF -DPANEL_COMMAND=OFF >/dev/null \
    || fail "the clone does not configure"
  tarball=$clone/build/panelgen-$version.tar.gz
  for copy in first second; do
    cmake --build "$clone/build" --target source_package >/dev/null || fail "source_package failed"
    mv "$tarball" "$scratch/$copy.tar.gz"
    sleep 1
  done
  cmp "$scratch/first.tar.gz" "$scratch/second.tar.gz" || fail "two source packages differ"
  listing=$(tar -tzf "$scratch/first.tar.gz" | grep -v '/$' | LC_ALL=C sort)
  tracked=$(git -C "$clone" ls-files | sed "s|^|panelgen-$version/|" | LC_ALL=C sort)
  [ -n "$tracked" ] || fail "git tracks nothing in the clone"
  if [ "$listing" != "$tracked" ]; then
    diff <(echo "$tracked") <(echo "$listing") >&2 || true
    fail "the source package is not what git tracks"
  fi
  # cpack's own source package, which would take in the stray files, refuses.
  message=$(cd "$scratch" && cpack --config "$clone/build/CPackSourceConfig.cmake" 2>&1) \
    && fail "cpack made a source package of the whole tree"
  grep -q "target source_package" <<<"$message" || fail "cpack's source package says: $message"
  ;;
subproject)
  # A parent project that takes this one in with add_subdirectory, and has
  # a program named panel of its own, gets panelgen::panelpas, panelc and
  # panel and nothing else: every other name it sees of ours begins with
  # panel_ or panelgen_, no install rules, package settings or tests of
  # ours, and nothing of ours built but what it uses (here panelc, which
  # writes the example's header). Asked for with PANELGEN_BUILD_PROGRAMS,
  # the programs are built with the rest.
  mkdir -p "$scratch/parent/form"
  cp "$source/examples/form.scr" "$source/examples/form.ent" "$scratch/parent/form/"
  printf '#include <cstdio>\nint main() { std::puts("the parent'\''s panel"); }\n' >"$scratch/parent/main.cc"
  cat >"$scratch/parent/CMakeLists.txt" <<PARENT
cmake_minimum_required(VERSION 3.21)
project(parent LANGUAGES CXX)
add_executable(panel main.cc)
add_subdirectory("$source" panelgen)
add_custom_command(OUTPUT \${CMAKE_SOURCE_DIR}/form/form.h COMMAND panelgen::panelc form
  DEPENDS form/form.scr form/form.ent WORKING_DIRECTORY \${CMAKE_SOURCE_DIR}/form VERBATIM)
add_custom_target(form_header ALL DEPENDS \${CMAKE_SOURCE_DIR}/form/form.h)
install(TARGETS panel)
set(CPACK_PACKAGE_NAME parent)
include(CPack)
enable_testing()
# Every target each folder of ours declares, for the test to read.
function(list_targets folder)
  get_property(targets DIRECTORY \${folder} PROPERTY BUILDSYSTEM_TARGETS)
  list(JOIN targets "\n" text)
  file(APPEND \${CMAKE_BINARY_DIR}/our-targets.txt "\${text}\n")
  get_property(folders DIRECTORY \${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub \${folders})
    list_targets(\${sub})
  endforeach()
endfunction()
file(REMOVE \${CMAKE_BINARY_DIR}/our-targets.txt)
list_targets("$source")
PARENT
  parent=$scratch/parent/build
  cmake -S "$scratch/parent" -B "$parent" >/dev/null || fail "the parent does not configure"
  cmake --build "$parent" -j8 >/dev/null || fail "the parent does not build"
  [ "$("$parent/panel")" = "the parent's panel" ] || fail "the parent's panel is not its own"
  cmp "$scratch/parent/form/form.h" "$source/examples/form.h" || fail "panelgen::panelc wrote other bytes"
  for program in panelpas panel; do
    [ ! -e "$parent/panelgen/$program" ] || fail "the parent's build made $program, which it does not use"
  done
  targets=$(sed '/^$/d' "$parent/our-targets.txt")
  [ -n "$targets" ] || fail "no target of ours was listed"
  unprefixed=$(grep -vE '^panel(gen)?_' <<<"$targets" || true)
  [ -z "$unprefixed" ] || fail "the parent sees names of ours without a prefix: $unprefixed"
  DESTDIR="$scratch/root" cmake --install "$parent" --prefix /usr >/dev/null
  installed=$(cd "$scratch/root" && find . -type f | sort | tr '\n' ' ')
  [ "$installed" = "./usr/bin/panel " ] || fail "the parent installs $installed"
  grep -q 'CPACK_PACKAGE_NAME "parent"' "$parent/CPackConfig.cmake" \
    || fail "the parent's package settings were changed"
  tests=$(ctest --test-dir "$parent" -N | grep -c '^ *Test *#' || true)
  [ "$tests" = 0 ] || fail "the parent runs $tests tests of ours"
  cmake -S "$scratch/parent" -B "$parent" -DPANELGEN_BUILD_PROGRAMS=ON >/dev/null
  cmake --build "$parent" -j8 >/dev/null || fail "the parent does not build our programs"
  runs_on_example "$parent/panelgen/panelpas" .inc
  if $with_panel; then panel_runs_on_example "$parent/panelgen/panel"; fi
  ;;
cmake_package)
  # The consumer of the README's section on panel_add_screens, built with
  # Make and with Ninja against the installed package and against this
  # source taken in (add_subdirectory, FetchContent): the screens' code is made as
  # panel generate makes it, and made again (the program linked again)
  # exactly when a screen or an entry file changes or an entry file is
  # made beside a screen that had none.
  need cc
  $with_panel || { echo "skipped: panel_add_screens needs panel, which this build has not"; exit 77; }
  consumer=$(awk '/^```cmake$/ { block = ""; inside = 1; next }
                  inside && /^```$/ { if (block ~ /find_package\(panelgen/) { printf "%s", block; exit } inside = 0; next }
                  inside { block = block $0 "\n" }' "$source/README.md")
  grep -q 'panel_add_screens(TARGET customer SCREENS screens/form.scr screens/login.scr)' <<<"$consumer" \
    || fail "the README shows no consumer that makes screens/form.scr and screens/login.scr"
  DESTDIR="" cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
  installed=$scratch/prefix/bin/panel
  generators=("Unix Makefiles")
  if command -v ninja >/dev/null; then generators+=(Ninja); else echo "ninja is not installed: Make alone"; fi
  # The time of a file, to the nanosecond.
  when() { stat -c %y "$1"; }
  # Edits FILE in place as sed's SCRIPT says: the same file rewritten, as an
  # editor saves, so that its folder does not change (sed -i would put a new
  # file in its place, which changes the folder, and so makes the code of
  # every screen there without an entry file again, as Make rules says).
  edit() {
    LC_ALL=C sed "$2" "$1" >"$scratch/edited" && cat "$scratch/edited" >"$1"
  }
  # Checks that the code in the build is what panel generate makes of the screen now.
  generated_as_panel_makes() {
    local output=$1 name=$2
    "$installed" generate --no-config --lang=c -o - "$project/screens/$name.scr" 2>/dev/null \
      | cmp - "$output/screens/$name.h" || fail "$name.h is not what panel generate makes ($how)"
  }
  for how in installed subproject; do
    for generator in "${generators[@]}"; do
      project=$scratch/consumer-$how-${generator// /}
      mkdir -p "$project/screens"
      # In the build, Make's consumer takes the source in with
      # add_subdirectory, Ninja's with FetchContent.
      if [ "$how" = installed ]; then
        echo "$consumer" >"$project/CMakeLists.txt"
      elif [ "$generator" = Ninja ]; then
        taken_in="include(FetchContent)\nFetchContent_Declare(panelgen SOURCE_DIR \"$source\")\nFetchContent_MakeAvailable(panelgen)"
        sed "s|^find_package(panelgen.*|$taken_in|" <<<"$consumer" >"$project/CMakeLists.txt"
      else
        sed "s|^find_package(panelgen.*|add_subdirectory(\"$source\" panelgen)|" <<<"$consumer" >"$project/CMakeLists.txt"
      fi
      cp "$source/examples/form.scr" "$source/examples/form.ent" "$project/screens/"
      printf '  User:\r\n  Password:\r\n' >"$project/screens/login.scr"
      cp "$source/examples/c/conio.c" "$source/examples/c/conio.h" "$project/"
      printf '#include "conio.h"\n#include "form.h"\n#include "login.h"\nint main(void) {\n  form_screen();\n  login_screen();\n  return form_field_count * 10 + login_field_count;\n}\n' >"$project/main.c"
      out=$project/build
      what="$how, $generator"
      cmake -S "$project" -G "$generator" -B "$out" -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null \
        || fail "the consumer does not configure ($what)"
      cmake --build "$out" -j4 >/dev/null || fail "the consumer does not build ($what)"
      generated_as_panel_makes "$out" form
      generated_as_panel_makes "$out" login
      status=0; "$out/customer" >"$scratch/painted" || status=$?
      [ "$status" = 110 ] || fail "the program counts $status, not 11 fields and none ($what)"
      grep -q "CUSTOMER ENTRY" "$scratch/painted" || fail "the program does not paint the form ($what)"
      # Nothing changed: nothing is made.
      form=$(when "$out/screens/form.h") login=$(when "$out/screens/login.h") program=$(when "$out/customer")
      cmake --build "$out" >/dev/null
      [ "$(when "$out/screens/form.h")$(when "$out/screens/login.h")$(when "$out/customer")" = "$form$login$program" ] \
        || fail "a build with nothing changed made something again ($what)"
      # A changed screen: its code alone, and the program.
      sleep 1
      edit "$project/screens/form.scr" 's/CUSTOMER ENTRY/CUSTOMER EDITS/'
      before=$(cat "$out/screens/form.h")
      cmake --build "$out" >/dev/null || fail "the build after a changed screen failed ($what)"
      [ "$(cat "$out/screens/form.h")" != "$before" ] || fail "form.h was not made again ($what)"
      generated_as_panel_makes "$out" form
      [ "$(when "$out/screens/login.h")" = "$login" ] || fail "login.h was made again for form.scr ($what)"
      [ "$(when "$out/customer")" != "$program" ] || fail "the program was not linked again ($what)"
      "$out/customer" >"$scratch/painted" || true
      grep -q "CUSTOMER EDITS" "$scratch/painted" || fail "the program does not paint the changed form ($what)"
      # A changed entry file.
      sleep 1
      program=$(when "$out/customer")
      edit "$project/screens/form.ent" '0,/_/s/_/ /'
      cmake --build "$out" >/dev/null || fail "the build after a changed entry file failed ($what)"
      generated_as_panel_makes "$out" form
      [ "$(when "$out/customer")" != "$program" ] || fail "the program was not linked again for form.ent ($what)"
      # An entry file made beside the screen that had none.
      sleep 1
      program=$(when "$out/customer")
      printf '  User:     ________\r\n' >"$project/screens/login.ent"
      cmake --build "$out" >/dev/null || fail "the build after a new entry file failed ($what)"
      generated_as_panel_makes "$out" login
      status=0; "$out/customer" >/dev/null || status=$?
      [ $((status % 10)) = 1 ] || fail "the program counts $((status % 10)) login fields after login.ent was made, not 1 ($what)"
      # And then nothing more.
      form=$(when "$out/screens/form.h") login=$(when "$out/screens/login.h") program=$(when "$out/customer")
      cmake --build "$out" >/dev/null
      [ "$(when "$out/screens/form.h")$(when "$out/screens/login.h")$(when "$out/customer")" = "$form$login$program" ] \
        || fail "a build after the new entry file made something again ($what)"
    done
  done
  # LANG and FIELDS go to panel generate as they are, and OUTPUT_DIR is
  # where the code goes; a wrong LANG, and a FIELDS panel does not take,
  # are told.
  project=$scratch/consumer-pascal
  mkdir -p "$project"
  cp "$source/examples/form.scr" "$source/examples/form.ent" "$project/"
  for fields in data bogus; do
    printf '%s\n' "cmake_minimum_required(VERSION 3.21)" "project(pascal LANGUAGES NONE)" \
      "find_package(panelgen 1.0 REQUIRED)" "add_custom_target(forms ALL)" \
      "panel_add_screens(TARGET forms SCREENS form LANG pascal FIELDS $fields OUTPUT_DIR pas)" \
      >"$project/CMakeLists.txt"
    rm -rf "$project/build"
    cmake -S "$project" -B "$project/build" -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null \
      || fail "the Pascal consumer does not configure"
    if [ "$fields" = data ]; then
      cmake --build "$project/build" >/dev/null 2>&1 || fail "the Pascal consumer does not build"
      "$installed" generate --no-config --lang=pascal --fields=data -o - "$project/form.scr" \
        | cmp - "$project/build/pas/form.inc" || fail "form.inc is not panel generate's with --fields=data"
    else
      message=$(cmake --build "$project/build" 2>&1) && fail "FIELDS bogus built"
      grep -q "fields" <<<"$message" || fail "FIELDS bogus is told as: $message"
    fi
  done
  sed -i 's/LANG pascal/LANG cobol/' "$project/CMakeLists.txt"
  message=$(cmake -S "$project" -B "$project/build" 2>&1) && fail "LANG cobol configured"
  grep -q "LANG is 'cobol'; it takes c or pascal" <<<"$message" || fail "LANG cobol is told as: $message"
  ;;
*)
  fail "unknown check $check"
  ;;
esac
echo "ok: $check"

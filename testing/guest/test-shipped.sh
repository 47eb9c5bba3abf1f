#!/usr/bin/env bash
# The shipped 32-bit glyphora.exe, taken out of the release package, tested on
# 32-bit Wine in the emulated PC (an i386 guest under qemu-system-i386), where
# its x87 arithmetic and its Win32 calls really run:
#   - the end-to-end scenarios of glyphora_exe_test (built for the i686 by the
#     windows-i686-tests preset) against that exe, with the Notepad stand-in;
#     among them the exe run as Windows 95, 98 and NT 4.0, converting into a
#     file and storing its settings;
#   - the cross-build comparison: the 32-bit render helper's text art, byte for
#     byte the native front end's (build/native/cli/glyphora, run here).
# Needs dist/ (scripts/package.sh), build/windows-i686-tests and build/native.
# Builds the guest image first if this machine has none for its recipe.
set -euo pipefail
checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$checkout"

version=$(bash scripts/version.sh)
package="dist/glyphora-$version-win32.zip"
tests=build/windows-i686-tests/test-bin
cli=build/native/cli/glyphora
for needed in "$package" "$tests/glyphora_exe_test.exe" "$tests/notepad.exe" \
              "$tests/render_text_art.exe" "$cli"; do
  [ -e "$needed" ] || { echo "test-shipped: $needed is missing (see scripts/test-all.sh)" >&2; exit 1; }
done

started=$SECONDS
image=$(bash testing/guest/build-image.sh)
echo "test-shipped: guest image $image ($((SECONDS - started)) s)"

# The guest's working folder: the package's files in bin/, the test programs in
# test-bin/ beside it, where glyphora_exe_test looks for the shipped program.
share=build/guest/share
rm -rf "$share"
mkdir -p "$share/bin" "$share/test-bin" "$share/rendered"
unzip -q -o "$package" -d "$share/bin"
cp "$tests/glyphora_exe_test.exe" "$tests/notepad.exe" "$tests/render_text_art.exe" "$share/test-bin/"
cp -r "$tests/fixtures" "$share/test-bin/"

# Scenarios left out here, each with its reason; they run under the 64-bit rig.
#   The program waits 3.1 s (31 looks, 100 ms apart) for the Notepad it starts.
#   Under emulation a new process takes longer than that to show its window, so
#   the program may give up before the stand-in shows, and does on a busy
#   machine. Each scenario of that kind runs here in its other form instead,
#   ".../Resident": the program still starts "notepad" and waits for the window
#   by its caption, but the stand-in it starts hands the window over to a
#   resident stand-in started ahead (testing/editor/editor_role.h), which shows it well
#   within the wait:
#     DisplayButtonPutsTheTextArtIntoANewEditor/NewProcess,
#     ClosingDuringARunStopsItAndClosesNormally/NewProcess,
#     TheSampleGoesIntoTheEditorRowForRow/NewProcess (XP, 7, 10, and 10 with
#     Windows 11's Notepad).
#   The cases of Glyphora_In_Any_Language for English and Chinese systems need
#   the en_US.UTF-8 and zh_CN.UTF-8 locales, which the guest image does not
#   hold (it has ja_JP alone); their Japanese cases run here (the Notepad one
#   with a resident stand-in).
not_in_guest=(
  Editor/Glyphora_Exe_Into_Editor.DisplayButtonPutsTheTextArtIntoANewEditor/NewProcess
  Editor/Glyphora_Exe_Into_Editor.ClosingDuringARunStopsItAndClosesNormally/NewProcess
  Editor/Glyphora_Exe_After_2000_Into_Editor.TheSampleGoesIntoTheEditorRowForRow/NewProcess
)
for language in english chinese; do
  for scenario in TheWindowShowsTheJapaneseTexts TheSampleReachesThatLanguagesNotepadWhole \
                  APictureNamedOutsideTheCodePageConvertsIntoAFile; do
    for version in win10 win2k; do
      not_in_guest+=("Language/Glyphora_In_Any_Language.$scenario/${language}_$version")
    done
  done
done
left_out=$(IFS=:; echo "${not_in_guest[*]}")
echo "test-shipped: not run in the guest (see the reasons in $0): ${not_in_guest[*]}"

cases=testing/cross_build_cases.txt
{
  echo "# name, deadline in seconds (about 4 times a normal run's), command"
  # The names left out, as the test program lists them: a name that matches no
  # scenario (a typo, a renamed test) would leave its scenario in.
  echo "left_out_names 300 rig test-bin/glyphora_exe_test.exe --gtest_list_tests --gtest_filter=$left_out"
  echo "glyphora_exe_test 1800 GLYPHORA_TEST_TIME_SCALE=4 rig test-bin/glyphora_exe_test.exe --gtest_filter=-$left_out"
  # Every case in one process of the render helper.
  printf 'cross_build_render 300 rig test-bin/render_text_art.exe'
  grep -v '^#' "$cases" | while read -r picture width; do
    printf " 'test-bin\\\\fixtures\\\\%s' %s 'rendered\\\\%s-%s.txt'" "$picture" "$width" "$picture" "$width"
  done
  echo
} >build/guest/list

status=0
bash testing/guest/run.sh "$image" "$share" build/guest/list || status=$?
# gtest lists a suite as "Suite." and its tests indented below it.
listed=$(tr -d '\r' <"$share/results/left_out_names.out" 2>/dev/null |
  awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
for name in "${not_in_guest[@]}"; do
  grep -qxF "$name" <<<"$listed" ||
    { echo "test-shipped: $name, left out above, names no scenario of glyphora_exe_test" >&2; status=1; }
done
echo "test-shipped: the cross-build comparison of the 32-bit render helper's text"
bash conversion/win32/tests/cross-build-identity.sh --compare "$cli" "$share/rendered" \
  testing/fixtures || status=1
echo "test-shipped: $((SECONDS - started)) s in all"
if [ "$status" -eq 0 ]; then
  echo "test-shipped: passed"
else
  echo "test-shipped: FAILED" >&2
fi
exit "$status"

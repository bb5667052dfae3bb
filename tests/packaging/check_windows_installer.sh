#!/usr/bin/env bash
# The Windows installer under Wine, as a user and as an administrator would
# run it, in a Wine prefix of its own (made afresh, thrown away after):
#
#     bash check_windows_installer.sh SETUP.exe STAGE_DIR VERSION EXAMPLES_DIR
#
# STAGE_DIR holds what the installer should install (the zip's folder);
# EXAMPLES_DIR the sample report and what kkm-report prints for it.
#
# - The installer asks for no administrator rights (its manifest says
#   asInvoker: Wine treats every user as an administrator, so the manifest
#   is what shows it), and carries the icon and the version.
# - A silent install for the current user puts the files into
#   %LOCALAPPDATA%\Programs\kkm-report, the Start-menu entry into the
#   user's menu (described in the system's language) and the uninstall
#   entry under HKCU; the installed kkm-report.exe works on the installed
#   sample; a second install replaces the first in place; an all-users
#   install meanwhile stops and changes nothing.
# - /AllUsers does the same in Program Files, the all-users menu and HKLM,
#   and a per-user install meanwhile stops.
# - Each install offers the window under "Open with" for .txt files: its
#   ProgID kkm-report.Project1 opens the file it is given with the
#   installed Project1.exe and is listed under .txt\OpenWithProgids, in the
#   install's hive; the default program for .txt files stays as it was.
# - Each uninstaller, run silently as a user's uninstall runs (it copies
#   itself aside and returns at once), leaves nothing of its install: the
#   ProgID and its value under .txt go, the .txt key stays.
#
# Its own prefix has its own Wine server, so that waiting for that server to
# end (how an uninstall is waited for) leaves the server of the other tests
# alone.
set -euo pipefail

setup=$(realpath "${1:?usage: check_windows_installer.sh SETUP.exe STAGE_DIR VERSION EXAMPLES_DIR}")
stage=$(realpath "${2:?}")
version=${3:?}
examples=$(realpath "${4:?}")
root=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/kkm-installer-test.XXXXXX")
export KKM_WINEPREFIX=$work/prefix
source "$root/scripts/windows-env.sh"
export WINEPREFIX=$kkm_wineprefix
cleanup() {
  "$kkm_wineserver" -k 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() { echo "FAIL: $*" >&2; exit 1; }
wine() { bash "$root/scripts/wine.sh" "$@"; }
# Waits until every program of the prefix has ended and its server with them.
settle() { "$kkm_wineserver" -w; }
# A Windows path of the prefix as a path here.
unix_path() {
  local p=${1//\\//}
  [[ $p == [Cc]:/* ]] || fail "not a path on drive C: '$1'"
  printf '%s\n' "$WINEPREFIX/drive_c/${p:3}"
}

uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\kkm-report'
# The uninstall entry under the hive as `reg query` lists it, or nothing
# (status 1) when there is none. Each Wine start costs seconds: an entry is
# read once and its values taken from the listing.
entry() {
  local out
  out=$(wine reg query "$1\\$uninstall_key" 2> /dev/null) || return 1
  tr -d '\r' <<< "$out"
}
# The value of an entry's listing (standard input), or nothing (status 1).
value() {
  local out
  out=$(awk -v name="$1" '$1 == name { sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]+/, ""); print; exit }')
  [[ -n $out ]] || return 1
  printf '%s\n' "$out"
}
has_entry() { wine reg query "$1\\$uninstall_key" > /dev/null 2>&1; }

progid_key='Software\Classes\kkm-report.Project1'
txt_key='Software\Classes\.txt'
# A key's listing with its subkeys, or nothing (status 1) when it is not there.
listing() {
  local out
  out=$(wine reg query "$1" /s 2> /dev/null) || return 1
  tr -d '\r' <<< "$out"
}
# The default value of the .txt key of each hive, as `reg query` lists it;
# nothing where the key is not there or the value is not set.
txt_defaults() {
  local hive
  for hive in HKCU HKLM; do
    echo "$hive: $(wine reg query "$hive\\$txt_key" /ve 2> /dev/null | tr -d '\r' | grep REG_ |
                   grep -vF '(value not set)' || true)"
  done
}

# Text in a file as UTF-16 (how a shortcut keeps its description).
holds_utf16() {
  local needle
  needle=$(printf '%s' "$2" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n')
  od -An -tx1 -v "$1" | tr -d ' \n' | grep -q "$needle"
}

# The version block's texts of a program, one line of readable characters.
version_texts() {
  wrestool -x --raw --type=16 "$1" | iconv -f UTF-16LE -t UTF-8 2> /dev/null | tr -c '[:print:]' ' '
}

# ---- The installer's own resources ------------------------------------------

manifest=$(wrestool -x --raw --type=24 "$setup")
grep -q 'requestedExecutionLevel level="asInvoker"' <<< "$manifest" ||
  fail "the installer's manifest does not say asInvoker: $manifest"
for program in "$setup" "$stage/Project1.exe" "$stage/kkm-report.exe"; do
  wrestool -l --type=14 "$program" | grep -q 'group_icon' || fail "$(basename "$program") carries no icon"
  texts=$(version_texts "$program")
  for text in "ProductName kkm-report" "ProductVersion $version"; do
    grep -q "$text" <<< "$(tr -s ' ' <<< "$texts")" || fail "$(basename "$program")'s version block lacks '$text': $texts"
  done
done

# Every file, those in folders (the guide's help\) by their path in it.
staged_files=$(cd "$stage" && find . -type f | sed 's|^\./||' | sort)

# The prefix, made bare: the installer needs none of the font replacements
# that scripts/wine.sh gives a prefix, each of which is a Wine start.
mkdir -p "$WINEPREFIX"
touch "$WINEPREFIX/.kkm-ready"
wine wineboot --init > /dev/null 2>&1 || true
settle

# ---- One mode: install, check, reinstall, the other mode refused, uninstall --

# check_mode MODE LOCALE DESCRIPTION [INSTALLER OPTION...]
check_mode() {
  local mode=$1 locale=$2 description=$3
  shift 3
  local hive other folder_pattern menu
  if [[ $mode == user ]]; then
    hive=HKCU other=HKLM
    folder_pattern='^C:\\users\\[^\\]+\\AppData\\Local\\Programs\\kkm-report$'
  else
    hive=HKLM other=HKCU
    folder_pattern='^C:\\Program Files\\kkm-report$'
  fi
  local defaults_before
  defaults_before=$(txt_defaults)
  echo "== install for $mode ($locale)"
  LC_ALL=$locale wine "$setup" /S "$@" || fail "the $mode install exited with $?"
  settle

  local location folder
  local listing
  listing=$(entry "$hive") || fail "no uninstall entry under $hive"
  location=$(value InstallLocation <<< "$listing") || fail "the entry names no folder: $listing"
  has_entry "$other" && fail "an uninstall entry under $other too"
  [[ $location =~ $folder_pattern ]] || fail "installed into '$location'"
  [[ $(value DisplayName <<< "$listing") == kkm-report ]] || fail "the entry's name is not kkm-report: $listing"
  [[ $(value DisplayVersion <<< "$listing") == "$version" ]] || fail "the entry's version is not $version: $listing"
  [[ $(value UninstallString <<< "$listing") == "\"$location\\Uninstall.exe\"" ]] ||
    fail "the entry's uninstaller is not $location\\Uninstall.exe: $listing"
  folder=$(unix_path "$location")

  # Exactly the staged files, as staged, and the uninstaller.
  local installed expected
  installed=$(cd "$folder" && find . -type f | sed 's|^\./||' | sort)
  expected=$(printf '%s\nUninstall.exe\n' "$staged_files" | sort)
  [[ $installed == "$expected" ]] || fail "the folder holds: $installed"
  local file
  while IFS= read -r file; do
    cmp -s "$stage/$file" "$folder/$file" || fail "the installed $file differs from the staged one"
  done <<< "$staged_files"

  # "Open with": the ProgID in the install's hive opens a file with the
  # installed window, and .txt lists it; the default program stays.
  local progid
  progid=$(listing "$hive\\$progid_key") || fail "no $progid_key under $hive"
  grep -qF "\"$location\\Project1.exe\" \"%1\"" <<< "$progid" ||
    fail "the ProgID does not open a file with $location\\Project1.exe: $progid"
  listing "$other\\$progid_key" > /dev/null && fail "a ProgID under $other too"
  wine reg query "$hive\\$txt_key\\OpenWithProgids" /v kkm-report.Project1 > /dev/null 2>&1 ||
    fail ".txt\\OpenWithProgids under $hive does not list kkm-report.Project1: $(listing "$hive\\$txt_key")"
  [[ $(txt_defaults) == "$defaults_before" ]] ||
    fail "the default program of .txt files changed: $defaults_before -> $(txt_defaults)"

  # The Start-menu entry starts the window and says what it does.
  if [[ $mode == user ]]; then
    menu=$(dirname "$(dirname "$(dirname "$folder")")")/Roaming/Microsoft/Windows/Start\ Menu/Programs
  else
    menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
  fi
  [[ -f $menu/kkm-report.lnk ]] || fail "no kkm-report.lnk in $menu"
  grep -aq 'Project1.exe' "$menu/kkm-report.lnk" || holds_utf16 "$menu/kkm-report.lnk" 'Project1.exe' ||
    fail "the shortcut does not lead to Project1.exe"
  holds_utf16 "$menu/kkm-report.lnk" "$description" || fail "the shortcut is not described as '$description'"

  # The installed command line on the installed sample.
  local out
  out=$(wine "$location\\kkm-report.exe" --decimal-mark , --view columns "$location\\sample-report.txt") ||
    fail "the installed kkm-report.exe failed"
  [[ $out == "$(cat "$examples/expected/columns.txt")" ]] ||
    { diff <(printf '%s\n' "$out") "$examples/expected/columns.txt" >&2; fail "the installed kkm-report.exe printed otherwise"; }
  [[ $(wine "$location\\kkm-report.exe" --version | tr -d '\r') == "kkm-report $version" ]] ||
    fail "the installed kkm-report.exe is not version $version"

  # Installed again, asked for another folder: the install is replaced
  # where it is.
  echo "== install for $mode again"
  touch -d '2000-01-01' "$folder/Project1.exe"
  LC_ALL=$locale wine "$setup" /S "$@" '/D=C:\elsewhere' || fail "the second $mode install exited with $?"
  settle
  [[ ! -e $WINEPREFIX/drive_c/elsewhere ]] || fail "the second install went into another folder"
  [[ $(entry "$hive" | value InstallLocation) == "$location" ]] || fail "the second install moved the entry"
  [[ $(stat -c %Y "$folder/Project1.exe") -gt $(date -d '2000-01-02' +%s) ]] ||
    fail "the second install did not replace Project1.exe"

  # The other mode stops, names the existing install and changes nothing.
  echo "== install for the other mode meanwhile"
  local status=0
  if [[ $mode == user ]]; then
    LC_ALL=$locale wine "$setup" /S /AllUsers || status=$?
  else
    LC_ALL=$locale wine "$setup" /S || status=$?
  fi
  settle
  [[ $status -ne 0 ]] || fail "an install for the other mode went ahead"
  has_entry "$other" && fail "the refused install made an entry under $other"
  local made
  if [[ $mode == user ]]; then
    made=("$WINEPREFIX/drive_c/Program Files/kkm-report")
  else
    made=("$WINEPREFIX"/drive_c/users/*/AppData/Local/Programs/kkm-report)
  fi
  [[ ! -e ${made[0]} ]] || fail "the refused install made ${made[0]}"

  # The uninstall as Apps runs it: the uninstaller copies itself aside and
  # returns; the copy does the work.
  echo "== uninstall for $mode"
  wine "$location\\Uninstall.exe" /S || fail "the uninstaller exited with $?"
  settle
  [[ ! -e $folder ]] || fail "the folder is left: $(ls -A "$folder")"
  [[ ! -e $menu/kkm-report.lnk ]] || fail "the Start-menu entry is left"
  has_entry "$hive" && fail "the uninstall entry under $hive is left"
  listing "$hive\\$progid_key" > /dev/null && fail "the ProgID under $hive is left"
  wine reg query "$hive\\$txt_key\\OpenWithProgids" /v kkm-report.Project1 > /dev/null 2>&1 &&
    fail ".txt\\OpenWithProgids under $hive still lists kkm-report.Project1"
  listing "$hive\\$txt_key" > /dev/null || fail "the uninstall removed the .txt key under $hive"
  [[ $(txt_defaults) == "$defaults_before" ]] ||
    fail "the default program of .txt files changed: $defaults_before -> $(txt_defaults)"
  return 0
}

check_mode user ru_RU.UTF-8 "Сводка продаж и возвратов по месяцам"
check_mode all en_US.UTF-8 "Month-by-month summary of sales and returns" /AllUsers
echo "the installer installs and uninstalls kkm-report $version for the user and for all users"

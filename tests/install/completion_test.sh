#!/usr/bin/env bash
# The bash completion of tavrel-calc, called as bash calls it (COMP_WORDS split at '=' as bash
# splits them, bash-completion loaded): options, inputs, units after a value, process kinds and
# their options, files by type. Then against tavrel-calc itself, so that the two cannot drift
# apart: every option and process of --help is offered, and for every input and process option the
# units offered are exactly those tavrel-calc names when it refuses a unit.
#   completion_test.sh COMPLETION_FILE TAVREL_CALC
# Exits 77 (skipped) when bash-completion is not installed.
set -uo pipefail
completion=$(realpath "$1")
calc=$(realpath "$2")
loader=/usr/share/bash-completion/bash_completion
if [ ! -r "$loader" ]; then
  echo "bash-completion is not installed"
  exit 77
fi
# shellcheck disable=SC1090
source "$loader"
# shellcheck disable=SC1090
source "$completion"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The completions of a command line with the cursor at its end, one per line, sorted.
complete_line() {
  local line=$1 word
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMP_WORDS=()
  # Bash's own split: blanks, and '=' as a word of its own (COMP_WORDBREAKS).
  read -ra parts <<<"$line"
  for word in "${parts[@]}"; do
    while [[ $word == *=* ]]; do
      [[ -n ${word%%=*} ]] && COMP_WORDS+=("${word%%=*}")
      COMP_WORDS+=("=")
      word=${word#*=}
    done
    [[ -n $word ]] && COMP_WORDS+=("$word")
  done
  [[ $line == *" " || ${line: -1} == "=" ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tavrel_calc tavrel-calc "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

expect() {
  local line=$1 want
  want=$(printf '%s\n' "${@:2}" | sort)
  local got
  got=$(complete_line "$line")
  [ "$got" = "$want" ] || fail "'$line': got [$(echo $got)], want [$(echo $want)]"
}

# Files by type, in a folder of their own.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir year
touch a.tvr b.tvr p.tavrel states.csv notes.txt

expect "tavrel-calc --fo" --format
expect "tavrel-calc --format " table csv json
expect "tavrel-calc --format=j" --format=json
expect "tavrel-calc --digits 1" 1 10 11 12 13 14 15 16 17
expect "tavrel-calc --ver" --version
expect "tavrel-calc T" Tdb= Twb= Tdp=
expect "tavrel-calc tdb" tdb=
expect "tavrel-calc Tdb=20C R" RH=
expect "tavrel-calc Tdb=20" Tdb=20C Tdb=20K Tdb=20F
expect "tavrel-calc Tdb=-5.5e1" Tdb=-5.5e1C Tdb=-5.5e1K Tdb=-5.5e1F
expect "tavrel-calc Tdb=20C RH=50" RH=50%
expect "tavrel-calc Tdb=20C RH=50% P=1.01325" P=1.01325bar P=1.01325MPa P=1.01325psi
expect "tavrel-calc Twb=20C h=57" h=57kJ/kg h=57Btu/lb
expect "tavrel-calc Tdb=20C RH=50% Z=1500" Z=1500m Z=1500ft
expect "tavrel-calc Tdb=" # a value first
expect "tavrel-calc Tdb=abc"
expect "tavrel-calc --list " a.tvr b.tvr p.tavrel year
expect "tavrel-calc --process mix --save " p.tavrel year
expect "tavrel-calc --append=a" --append=a.tvr
expect "tavrel-calc --batch < " states.csv year
expect "tavrel-calc --process " mix sensible coil evap steam load
expect "tavrel-calc --process s" sensible steam
expect "tavrel-calc --process coil --a \"Tdb=30C RH=50% P=1bar\" --flow-a 5m3/s --" \
  --a --flow-a --english --format --digits --save --help --leaving --adp --bf
expect "tavrel-calc --process mix --flow-a 0.3" 0.3kg/s 0.3kg/h 0.3lb/h 0.3m3/s 0.3m3/h 0.3L/s 0.3cfm
expect "tavrel-calc --process steam --steam-p 2" 2bar 2MPa 2kPa 2psi
expect "tavrel-calc --process sensible --heat -25" -25kW -25W -25Btu/h
expect "tavrel-calc --process mix --a " Tdb= Twb= Tdp= RH= W= h= s= v= P= Z=
expect "tavrel-calc --process mix Tdb" # a process takes its states as options

# Against the program. Every option of --help is offered, for a state or for some process.
offered=$(
  complete_line "tavrel-calc --"
  for kind in $(complete_line "tavrel-calc --process "); do complete_line "tavrel-calc --process $kind --"; done
)
for option in $("$calc" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -qx -- "$option" <<<"$offered" || fail "--help names $option, which the completion does not offer"
done
for kind in $("$calc" --help | grep -o -- '--process [a-z]*' | awk '{print $2}' | sort -u); do
  [ "$kind" = "computes" ] && continue # "--process computes an air-conditioning process ..."
  complete_line "tavrel-calc --process " | grep -qx "$kind" || fail "process $kind of --help is not offered"
done

# The units tavrel-calc names when it refuses "1xyz" for an input or an option.
named_units() {
  "$calc" "$@" 2>&1 >/dev/null | head -1 | sed -e 's/.*unknown [a-z ]*unit "xyz"; //' -e 's/([^)]*)//g' |
    tr ', ' '\n\n' | grep -v -x -E 'give|one|of|or|the|units|are|a|dry-air|mass|flow|in|volume|at|state|dimensionless|none|' |
    sort -u
}
check_units() {
  local what=$1 line=$2
  shift 2
  local want got
  want=$(named_units "$@")
  got=$(complete_line "$line" | sed "s|^.*1||" | sort -u)
  [ -n "$want" ] || fail "$what: tavrel-calc named no units"
  [ "$got" = "$want" ] || fail "$what: the completion offers [$(echo $got)], tavrel-calc takes [$(echo $want)]"
}
state='Tdb=35C RH=40% P=1.01325bar'
for input in Tdb Twb Tdp RH W h s v P Z; do
  check_units "$input" "tavrel-calc $input=1" "$input=1xyz"
done
# Each option with the process it belongs to, and what that process needs besides.
while read -r option kind rest; do
  # shellcheck disable=SC2086
  check_units "$option" "tavrel-calc --process $kind $option 1" --process "$kind" --a "$state" $rest "$option" 1xyz
done <<'CASES'
--flow-a sensible --to-tdb 20C
--to-tdb sensible --flow-a 1kg/s
--heat sensible --flow-a 1kg/s
--to-rh evap --flow-a 1kg/s
--efficiency evap --flow-a 1kg/s
--to-w steam --flow-a 1kg/s --steam-p 2bar
--steam-p steam --flow-a 1kg/s --to-rh 50%
--steam-h steam --flow-a 1kg/s --to-rh 50%
--adp coil --flow-a 1kg/s --bf 0.1
CASES

[ "$failures" -eq 0 ] || exit 1
echo "completion of tavrel-calc: all cases pass"

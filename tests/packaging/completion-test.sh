#!/usr/bin/env bash
# completion-test.sh <completion script>: completes a table of command lines with the
# bash completion of rotamond-cli, as bash would after splitting them into words,
# and compares the offers.
set -uo pipefail
source "$1" || exit 1

spec="$(complete -p rotamond-cli)"
if [[ $spec != "complete -F _rotamond_cli rotamond-cli" ]]; then
    echo "FAIL: registered as: $spec"
    exit 1
fi

files="$(mktemp -d)"
trap 'rm -rf "$files"' EXIT
touch "$files/league one.csv" "$files/league two.html" "$files/other.csv"

failures=0
# expect "<offers, one per line>" <words after rotamond-cli, the last being completed>
expect()
{
    local wanted=$1
    shift
    COMP_WORDS=(rotamond-cli "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _rotamond_cli
    local got
    got="$(printf '%s\n' "${COMPREPLY[@]}" | sort)"
    wanted="$(printf '%s' "$wanted" | sort)"
    if [[ $got != "$wanted" ]]; then
        echo "FAIL: rotamond-cli $*"
        echo "  wanted: $(echo $wanted)"
        echo "  got:    $(echo $got)"
        failures=$((failures + 1))
    fi
}

all="--teams --weeks --shuffle-columns --shuffle-rows --shuffle-repeats --home-away
--balance-slots --names --league --seed --start --off --first-time --interval --format
--team --game-length --output --locale --report --requirements --time-limit --iterations
--score --postpone --move --swap --with --cancel --on --to --lock-until --repair --force
--quiet --help --version"

expect "$(tr ' ' '\n' <<<"$all")" ""
expect "$(tr ' ' '\n' <<<"$all")" "-"
expect $'--shuffle-columns\n--shuffle-repeats\n--shuffle-rows' --sh
expect $'--format\n--first-time\n--force' --f
expect $'csv\ncsv-spreadsheet\nhtml\nics\nrobinx\nteam-csv\nteam-html' --format ""
expect "csv-spreadsheet" --format csv-
expect $'csv\ncsv-spreadsheet\nhtml\nics\nrobinx\nteam-csv\nteam-html' --format "="
expect "html" --format "=" h
expect "" --teams ""
expect "" --start 2026
expect "--team" --teams 8 --te
expect "" --teams 8 --team ""
expect $'--team\n--teams' --te
expect "" --format ics --team ""
expect "--game-length" --format ics --g
expect $'--off\n--on\n--output' --start 2026-09-07 --off 2026-10-05 --o
expect $'--shuffle-repeats\n--shuffle-rows' --shuffle-columns --shuffle-r
expect $"$files/league one.csv"$'\n'"$files/league two.html" --output "$files/le"
expect "$files/other.csv" --teams 4 --output "=" "$files/o"
expect "$files/other.csv" --teams 4 --names "$files/o"
expect $'--balance-slots' --home-away --b
expect "$files/other.csv" --league "$files/o"
expect "$files/other.csv" --requirements "$files/o"
expect "$files/other.csv" --requirements league.xml --score "$files/o"
expect $'--repair\n--report\n--requirements' --re

if ((failures > 0)); then
    echo "$failures completion case(s) failed"
    exit 1
fi
echo "all completion cases passed"

# Bash completion for rotamond-cli.                          -*- shell-script -*-
#
# The options follow the usage text in src/cli/CommandLine.cpp and the manual page
# docs/man/rotamond-cli.1.scd; tests/packaging checks that all three agree. The
# script needs nothing from the bash-completion package, so it also works when
# sourced on its own.

_rotamond_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    # Bash splits "--format=ht" at the "=", so the option may be one word further back.
    if [[ $cur == "=" ]]; then
        cur=
    elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    case $prev in
        --format)
            mapfile -t COMPREPLY < <(compgen -W "csv csv-spreadsheet html ics robinx team-csv team-html" -- "$cur")
            return
            ;;
        --output | --names | --league | --requirements | --score)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
            ;;
        --teams | --weeks | --seed | --start | --off | --first-time | --interval | --locale \
            | --team | --game-length | --time-limit | --iterations | --postpone | --move \
            | --swap | --with | --cancel | --on | --to | --lock-until)
            # A number, a date, a time, a team, a game or a locale name to type: nothing
            # to offer.
            return
            ;;
    esac

    local options=(--teams --weeks --shuffle-columns --shuffle-rows --shuffle-repeats
                   --home-away --balance-slots --names --league --seed --start --off
                   --first-time --interval --format --team --game-length --output --locale
                   --report --requirements --time-limit --iterations --score --postpone
                   --move --swap --with --cancel --on --to --lock-until --repair --force
                   --quiet --help --version)
    # Offer an option once, except --off, which may be given again.
    local word offered=() i
    for word in "${options[@]}"; do
        if [[ $word != --off ]]; then
            for ((i = 1; i < COMP_CWORD; i++)); do
                [[ ${COMP_WORDS[i]} == "$word" ]] && continue 2
            done
        fi
        offered+=("$word")
    done
    mapfile -t COMPREPLY < <(compgen -W "${offered[*]}" -- "$cur")
}

complete -F _rotamond_cli rotamond-cli

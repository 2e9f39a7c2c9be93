# shellcheck shell=bash disable=SC2034  # FAILED is read by the scripts that source this
# Sourced by the cleaner's script tests: cases come in named groups, and a failure or a skip
# names its group. FAILED is 1 once anything failed.
FAILED=0
GROUP=''
group() {
    GROUP=$1
    printf -- '--- %s\n' "$GROUP"
}
fail() {
    printf 'FAIL [%s]: %s\n' "$GROUP" "$*"
    FAILED=1
}
skip() {
    printf 'SKIP [%s]: %s\n' "$GROUP" "$*"
}

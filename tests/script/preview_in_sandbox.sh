# Sourced by the layout tests. preview_in_sandbox WORK PROGRAM CLEANER: runs PROGRAM's preview in
# a sandbox home under WORK and calls fail (the caller's) unless it used CLEANER, listed the
# sandbox's cache and removed nothing.
preview_in_sandbox() {
    local work=$1 program=$2 cleaner=$3 home output
    home=$work/home
    mkdir -p "$home/.cache/someapp" "$home/.config" "$home/.local/share" "$home/.local/state"
    head -c 100000 /dev/zero >"$home/.cache/someapp/blob"
    output=$(env -i PATH=/usr/bin:/bin HOME="$home" XDG_CACHE_HOME="$home/.cache" \
        XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_STATE_HOME="$home/.local/state" QT_QPA_PLATFORM=offscreen \
        "$program" preview --verbose 2>&1)
    echo "$output" | grep -qF "✅ Found clean.sh at: $cleaner" ||
        fail "$program did not use $cleaner: $(echo "$output" | grep 'clean.sh' | head -3)"
    echo "$output" | grep -qF "someapp" || fail "the preview did not list the sandbox cache"
    [ -f "$home/.cache/someapp/blob" ] || fail "the preview removed a file"
}

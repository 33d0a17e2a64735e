# Sourced by the callgrind benches: reading a profile's self cost per
# function, and printing the cost per request of a stream with its top
# functions, start-up subtracted.

# Self cost per function, "count<TAB>name", with the name shortened.
functions() {
    callgrind_annotate --inclusive=no --threshold=100 "$1" | awk '
        /file:function/ { listing = 1; next }
        listing && /^ *[0-9,]+ \(/ {
            ir = $1; gsub(",", "", ir)
            name = $0
            sub(/^ *[0-9,]+ \( *[0-9.]+%\) +/, "", name)
            sub(/^[^:]*:/, "", name)            # the source file
            sub(/ \[[^]]*\]$/, "", name)        # the binary
            sub(/ \[clone [^]]*\]$/, "", name)  # a copy the optimiser made
            if (name ~ /\)( const)?$/) {        # the parameter list
                depth = 0
                for (i = length(name); i > 0; --i) {
                    c = substr(name, i, 1)
                    if (c == ")") ++depth
                    if (c == "(" && --depth == 0) { name = substr(name, 1, i - 1); break }
                }
            }
            gsub(/\(anonymous namespace\)::|tessivo::|std::__cxx11::/, "", name)
            sub(/^(void|char\*|bool|double) /, "", name)   # a template function`s result type
            if (name ~ /^[^ <(]+ [^ ]+$/) sub(/^[^ ]+ /, "", name)   # one of a type of ours
            print ir "\t" name
        }'
}

# per_function KIND REQUESTS TOTAL EMPTY_TOTAL TARGET TOP EMPTY_FN FN: the
# instructions per request of the stream against its target, then the TOP
# functions by their own instructions per request.
per_function() {
    awk -v kind="$1" -v n="$2" -v total="$3" -v empty="$4" -v target="$5" -v top="$6" -F '\t' '
        FNR == NR { start[$2] += $1; next }
        { cost[$2] += $1 }
        END {
            per = (total - empty) / n
            printf "%-4s stream: %7.0f instructions per request (%d requests)  target <= %d %s\n",
                kind, per, n, target, per <= target ? "meets" : "MISSES"
            for (f in cost) own[f] = (cost[f] - start[f]) / n
            for (shown = 0; shown < top; ++shown) {
                best = ""
                for (f in own) if (best == "" || own[f] > own[best]) best = f
                if (best == "" || own[best] < 1) break
                # A long template name is cut: its start tells it apart.
                printf "  %7.0f %5.1f%%  %s\n", own[best], 100 * own[best] / per, substr(best, 1, 100)
                delete own[best]
            }
        }' "$7" "$8"
}

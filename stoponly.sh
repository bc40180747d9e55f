#!/bin/bash
pids=()
for i in $(seq 6); do jackd --no-realtime -n "so$$_$i" -d dummy -r 48000 -p 256 >/dev/null 2>&1 & pids+=($!); done
sleep 3; echo stopping >&2
for p in ${pids[@]}; do kill $p; wait $p; sleep 0.4; done

#!/bin/sh
# Runs the command with its standard input and output copied, line for line,
# to TAP_DIR/<this shell's pid>.in and .out, so the test sees every message of
# every process a client starts (the v2 client's probe runs in one of its own).
dir=${TAP_DIR:?TAP_DIR is not set}
tee "$dir/$$.in" | "$@" | tee "$dir/$$.out"

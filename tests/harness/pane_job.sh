# The command of the pane in which a test runs ntable: runs the program with the terminal's
# settings recorded before and after, on a screen filled and coloured first, so that a test sees
# it cleared in the terminal's own colours.
#
# Usage: bash pane_job.sh FOLDER PROGRAM INPUT OUTPUT [EMULATOR]
# INPUT and OUTPUT are files for standard input and output, or - for the terminal; EMULATOR runs a
# program built for another processor (qemu-s390x). Leaves in
# FOLDER: pid (the program's), stty_before, stty_after, and last status: the program's exit status
# (128 + the signal's number when a signal ended it). The status is written here rather than read
# from tmux, which under load may be late to learn how its pane's command ended.
folder=$1 program=$2 input=$3 output=$4 emulator=${5:-}
trap : QUIT  # the quit key signals the whole foreground group: this shell only notes it
exec 3>&2 2>"$folder/shell_notices"  # the shell's notice of a program ended by a signal
ulimit -c 0                          # no core files from the fault signals
stty -g >"$folder/stty_before"
printf '\033[41;37m'
for i in $(seq 1 400); do printf 'filler%03d ' "$i"; done
bash -c 'echo $$ >"$1/pid"
         [ "$2" = - ] || exec <"$2"
         [ "$3" = - ] || exec >"$3"
         exec ${5:+"$5"} "$4"' job "$folder" "$input" "$output" "$program" "$emulator" 2>&3 3>&-
status=$?
stty -g >"$folder/stty_after"
echo "$status" >"$folder/status.part"
mv "$folder/status.part" "$folder/status"

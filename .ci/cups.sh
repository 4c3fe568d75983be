#!/usr/bin/env bash
# Starts the CUPS print server when it is not running and adds the queue
# "CorvanePDF" (cups-pdf) that the print tests use, writing its files into
# /var/spool/cups-pdf/corvane. Safe to run again. Where it cannot (no root,
# no server), it says why and the print test says so too.
QUEUE=CorvanePDF
INSTANCE=corvane
OUT=/var/spool/cups-pdf/$INSTANCE
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then
        sudo="sudo -n"
    else
        echo "cups.sh: not root and no password-less sudo: the CUPS queue $QUEUE is not set up"
        exit 0
    fi
fi

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    if ! command -v cupsd >/dev/null; then
        echo "cups.sh: cupsd is not installed"
        exit 0
    fi
    $sudo cupsd || { echo "cups.sh: cupsd did not start"; exit 0; }
    for _ in $(seq 1 100); do
        lpstat -r 2>/dev/null | grep -q "is running" && break
        sleep 0.1
    done
    lpstat -r 2>/dev/null | grep -q "is running" || { echo "cups.sh: cupsd is not answering"; exit 0; }
fi

# This queue's own cups-pdf settings: one fixed folder, file names with the job
# number so that no job overwrites another.
conf=/etc/cups/cups-pdf-$INSTANCE.conf
want="Out $OUT
Label 1
Grp lpadmin"
if [ "$(cat "$conf" 2>/dev/null)" != "$want" ]; then
    printf '%s\n' "$want" | $sudo tee "$conf" >/dev/null
fi
$sudo mkdir -p "$OUT"
$sudo chmod 1777 "$OUT"

if ! lpstat -p "$QUEUE" >/dev/null 2>&1; then
    $sudo lpadmin -p "$QUEUE" -E -v "cups-pdf:/$INSTANCE" -P "$PPD" 2>&1 | grep -v "deprecated" || true
fi
lpstat -p "$QUEUE" >/dev/null 2>&1 || echo "cups.sh: the queue $QUEUE could not be added"
exit 0

#!/usr/bin/env bash
# The tests' own CUPS print server. Its configuration, spool, logs and output
# live in one folder, it answers only on the socket DIR/cups.sock (the test
# programs set CUPS_SERVER to it), and the machine's own print server and
# queues are never asked or changed.
#
#   cups.sh start DIR   starts the server with the cups-pdf queue
#                       "CorvanePDF", whose files go to DIR/out
#   cups.sh stop DIR    stops it
#
# cups-pdf reads an instance's settings only from /etc/cups: start writes
# the file of this folder's instance there and stop removes it. cups-pdf
# prints only under a server started as root. Where the queue cannot be
# set up, start says why in DIR/reason and still ends well: the print test
# reads the reason and skips (or fails under CI=true).
set -u
# cupsd, lpadmin and runuser live in the sbin folders, which Debian keeps
# off the PATH of a user who is not root.
PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin
QUEUE=CorvanePDF
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
usage="usage: cups.sh start|stop DIR"

action=${1:?$usage}
dir=${2:?$usage}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
socket=$dir/cups.sock
# One instance per folder, so that two builds never share settings.
instance=corvane-$(printf '%s' "$dir" | cksum | cut -d' ' -f1)
instance_conf=/etc/cups/cups-pdf-$instance.conf

# The pid of the server this folder started, while it runs.
running_pid() {
    local pid
    pid=$(cat "$dir/cupsd.pid" 2>/dev/null) && [ -n "$pid" ] || return 1
    { tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null | grep -qF -- "-s $dir/cups-files.conf" || return 1
    echo "$pid"
}

# Waits up to 10 s for the process to end.
ended() {
    for _ in $(seq 1 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

stop() {
    local pid
    if pid=$(running_pid); then
        kill "$pid"
        if ! ended "$pid"; then
            kill -KILL "$pid" 2>/dev/null
            ended "$pid" || { echo "cups.sh: the tests' own cupsd ($pid) does not end" >&2; return 1; }
        fi
    fi
    rm -f "$dir/cupsd.pid" "$socket"
    if [ "$(id -u)" -eq 0 ]; then rm -f "$instance_conf"; fi
    return 0
}

# Says why there is no queue and ends well.
unavailable() {
    echo "cups.sh: $1"
    printf '%s\n' "$1" >"$dir/reason"
    exit 0
}

start() {
    stop || unavailable "the server an earlier run started in $dir does not end"
    # What an earlier run left: its queue, jobs, logs and files.
    (cd "$dir" && rm -rf reason out spool cache state ssl log cups-pdf-spool ppd \
        printers.conf printers.conf.O classes.conf subscriptions.conf printcap cupsd.conf cups-files.conf)
    command -v cupsd >/dev/null || unavailable "cupsd is not installed"
    [ -e /usr/lib/cups/backend/cups-pdf ] && [ -f "$PPD" ] || unavailable "cups-pdf is not installed"
    [ "$(id -u)" -eq 0 ] || unavailable "cups-pdf prints only under a print server started as root"
    [ ${#socket} -lt 100 ] || unavailable "the socket path $socket is too long"
    mkdir -p "$dir/log" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/ssl" "$dir/out" "$dir/cups-pdf-spool"
    # The server runs its filters as "lp", which must reach the spool.
    chmod 0755 "$dir"
    chmod 1777 "$dir/out"
    runuser -u lp -- test -x "$dir/spool" \
        || unavailable "the print server's user lp cannot reach $dir (a folder above it is closed to others)"

    cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerKeychain $dir/ssl
CreateSelfSignedCerts no
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
SystemGroup root
EOF
    cat >"$dir/cupsd.conf" <<EOF
Listen $socket
LogLevel warn
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
EOF
    # The queue's files, cups-pdf's own spool and its log stay in the folder.
    cat >"$instance_conf" <<EOF
Out $dir/out
Spool $dir/cups-pdf-spool
GSTmp $dir/cups-pdf-spool
Log $dir/log
EOF

    cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$dir/cupsd.pid"
    export CUPS_SERVER=$socket
    for _ in $(seq 1 200); do
        lpstat -r 2>/dev/null | grep -q "is running" && break
        running_pid >/dev/null || break
        sleep 0.1
    done
    lpstat -r 2>/dev/null | grep -q "is running" \
        || unavailable "the tests' own cupsd did not start: $(cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tail -3)"
    lpadmin -p "$QUEUE" -E -v "cups-pdf:/$instance" -P "$PPD" 2>&1 | grep -v "deprecated"
    lpstat -p "$QUEUE" >/dev/null 2>&1 || unavailable "the queue $QUEUE could not be added"
    echo "cups.sh: the tests' own print server answers on $socket with the queue $QUEUE"
}

case $action in
    start) start ;;
    stop) stop ;;
    *) echo "$usage" >&2; exit 2 ;;
esac

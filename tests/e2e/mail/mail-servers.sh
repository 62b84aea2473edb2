#!/bin/bash
# shellcheck disable=SC2317 # functions run from the EXIT trap, through wait_for and start_server
# Runs a command with real mail servers on loopback, and stops them afterwards whatever happens.
# Usage: mail-servers.sh COMMAND [ARGUMENT...]
#
# The servers, on free ports of 127.0.0.1, with a test certificate authority of their own whose
# server certificate names only DNS:localhost:
#   TESSALY_SMTP_PORT         smtp-sink accepting everything; each message is a file in
#                             TESSALY_SMTP_DUMP (smtp-sink's dump format)
#   TESSALY_SMTP_REJECT_PORT  smtp-sink refusing every RCPT TO with a 5xx reply
#   TESSALY_SMTP_TLS_PORT     SMTP with STARTTLS, then AUTH PLAIN and LOGIN (alice / secret);
#                             each message is a file in TESSALY_SMTP_TLS_DUMP
#   TESSALY_POP3_PORT         dovecot POP3 offering STLS; users alice and bob, password secret
#   TESSALY_POP3S_PORT        dovecot POP3 in TLS from the first byte
#   TESSALY_MAILDIR           holds the users' Maildirs: a message file dropped into
#                             TESSALY_MAILDIR/alice/new/ is in alice's mailbox
#   TESSALY_TEST_CA           the authority's certificate (PEM) that the client must trust
#   TESSALY_UNTRUSTED_TLS_PORT  a TLS server (openssl s_server) whose certificate for localhost
#                             comes from another authority, which nobody trusts
# The paths are Unix paths.
set -euo pipefail

if (($# == 0)); then
    echo "usage: $0 COMMAND [ARGUMENT...]" >&2
    exit 2
fi

here=$(dirname "$(realpath "$0")")
# Debian's own Python, where python3-aiosmtpd is installed.
python=/usr/bin/python3
work=$(mktemp -d)
# The servers' unprivileged processes read their files in it.
chmod 755 "$work"
pids=()
command_pid=

fail() {
    echo "mail-servers: $*" >&2
    for log in "$work"/*.log "$work"/dovecot/dovecot.log; do
        if [[ -s $log ]]; then
            echo "--- $(basename "$log"):" >&2
            tail -n 20 "$log" >&2
        fi
    done
    exit 1
}

# shellcheck source=../process_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/../process_support.sh"

cleanup() {
    set +e
    if [[ -n $command_pid ]]; then
        stop_process "$command_pid"
    fi
    stop_servers
    rm -rf "$work"
}
trap cleanup EXIT
# A signal ends the script through its EXIT trap, which stops the servers.
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Whether the process listens on the port itself: another program may have taken a port between
# the moment it was found free and the server's start, and then the server ends at once while the
# port looks taken.
listens_on() {
    ss -Hltnp "sport = :$2" | grep -q "pid=$1,"
}

listens_or_ended() {
    listens_on "$1" "$2" || ended "$1"
}

# Starts a server in the background and waits until it listens on each port given after "--".
# Fails when the server ended first, which a port taken in the meantime makes it do.
start_server() {
    local name=$1
    shift
    local command=()
    while [[ $1 != -- ]]; do
        command+=("$1")
        shift
    done
    shift
    "${command[@]}" >"$work/$name.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    local port
    for port in "$@"; do
        wait_for 30 listens_or_ended "$pid" "$port" || fail "$name does not listen on port $port"
        if ! listens_on "$pid" "$port"; then
            echo "mail-servers: $name ended before it listened on port $port" >&2
            return 1
        fi
    done
}

# Free loopback ports, all held at once so that none is given twice.
free_ports() {
    "$python" - "$1" <<'EOF'
import socket, sys
held = []
for _ in range(int(sys.argv[1])):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    held.append(s)
print(" ".join(str(s.getsockname()[1]) for s in held))
EOF
}

# An authority NAME.pem (and its key) and its certificate for localhost, NAME-server.pem.
make_certificates() {
    local name=$1 subject=$2 days=2
    openssl req -x509 -newkey rsa:2048 -nodes -days "$days" -subj "/CN=$subject" \
        -keyout "$work/$name.key" -out "$work/$name.pem" \
        -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
        >>"$work/openssl.log" 2>&1 || fail "openssl cannot make the authority $subject"
    openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" -keyout "$work/$name-server.key" \
        -out "$work/$name-server.csr" >>"$work/openssl.log" 2>&1 ||
        fail "openssl cannot make the server's request"
    printf '%s\n' "subjectAltName=DNS:localhost" "basicConstraints=CA:FALSE" \
        "keyUsage=digitalSignature,keyEncipherment" "extendedKeyUsage=serverAuth" \
        >"$work/server.ext"
    openssl x509 -req -in "$work/$name-server.csr" -CA "$work/$name.pem" \
        -CAkey "$work/$name.key" -CAcreateserial -days "$days" -extfile "$work/server.ext" \
        -out "$work/$name-server.pem" >>"$work/openssl.log" 2>&1 ||
        fail "openssl cannot sign the server's certificate"
    chmod 644 "$work/$name-server.key"
}

# smtp-sink dumps as the unprivileged user it switches to when started as root.
smtp_sink() {
    local dump=$1
    shift
    local user=()
    if ((EUID == 0)); then
        user=(-u nobody)
        chown nobody "$dump"
    fi
    exec smtp-sink "${user[@]}" -d "$dump/%M." "$@"
}

write_dovecot_config() {
    local dir=$work/dovecot
    mkdir -p "$dir/run" "$dir/state"
    printf '%s\n' "alice:{PLAIN}secret" "bob:{PLAIN}secret" >"$dir/users"
    # Dovecot runs no process of a user as root: as root its users are "nobody", who owns the
    # mailboxes.
    local user group
    user=$(id -un)
    group=$(id -gn)
    if ((EUID == 0)); then
        user=nobody
        group=nogroup
        chown -R "$user:$group" "$maildir"
    fi
    cat >"$dir/dovecot.conf" <<EOF
base_dir = $dir/run
state_dir = $dir/state
log_path = $dir/dovecot.log
protocols = pop3
listen = 127.0.0.1
ssl = yes
ssl_cert = <$work/ca-server.pem
ssl_key = <$work/ca-server.key
disable_plaintext_auth = no
auth_mechanisms = plain login
default_internal_user = $user
default_internal_group = $group
default_login_user = $user
mail_location = maildir:$maildir/%u
passdb {
  driver = passwd-file
  args = scheme=PLAIN $dir/users
}
userdb {
  driver = static
  args = uid=$(id -u "$user") gid=$(getent group "$group" | cut -d: -f3) home=$maildir/%u
}
service pop3-login {
  chroot =
  inet_listener pop3 {
    port = $pop3_port
  }
  inet_listener pop3s {
    port = $pop3s_port
    ssl = yes
  }
}
service anvil {
  chroot =
}
EOF
}

make_certificates ca "Tessaly Test Authority"
make_certificates untrusted "Tessaly Untrusted Authority"
smtp_dump=$work/smtp-dump
reject_dump=$work/smtp-reject-dump
tls_dump=$work/smtp-tls-dump
maildir=$work/maildir
mkdir -p "$smtp_dump" "$reject_dump" "$tls_dump"
for user in alice bob; do
    mkdir -p "$maildir/$user/new" "$maildir/$user/cur" "$maildir/$user/tmp"
done

# Every server on ports that were free a moment ago; false when one could not have its port.
start_servers() {
    read -r smtp_port reject_port tls_port pop3_port pop3s_port untrusted_port <<<"$(free_ports 6)"
    start_server smtp-sink smtp_sink "$smtp_dump" "127.0.0.1:$smtp_port" 16 -- "$smtp_port" &&
        start_server smtp-reject smtp_sink "$reject_dump" -f RCPT "127.0.0.1:$reject_port" 16 \
            -- "$reject_port" &&
        start_server smtp-tls "$python" "$here/tls_smtp_server.py" "$tls_port" \
            "$work/ca-server.pem" "$work/ca-server.key" "$tls_dump" -- "$tls_port" &&
        start_server untrusted-tls openssl s_server -accept "127.0.0.1:$untrusted_port" -www \
            -cert "$work/untrusted-server.pem" -key "$work/untrusted-server.key" \
            -- "$untrusted_port" </dev/null &&
        write_dovecot_config &&
        start_server dovecot dovecot -F -c "$work/dovecot/dovecot.conf" \
            -- "$pop3_port" "$pop3s_port"
}

stop_servers() {
    local pid
    for pid in "${pids[@]}"; do
        stop_process "$pid"
    done
    pids=()
}

attempts=5
until start_servers; do
    stop_servers
    ((--attempts > 0)) || fail "the servers found no free ports"
done

export TESSALY_SMTP_PORT=$smtp_port
export TESSALY_SMTP_REJECT_PORT=$reject_port
export TESSALY_SMTP_DUMP=$smtp_dump
export TESSALY_SMTP_TLS_PORT=$tls_port
export TESSALY_SMTP_TLS_DUMP=$tls_dump
export TESSALY_POP3_PORT=$pop3_port
export TESSALY_POP3S_PORT=$pop3s_port
export TESSALY_MAILDIR=$maildir
export TESSALY_TEST_CA=$work/ca.pem
export TESSALY_UNTRUSTED_TLS_PORT=$untrusted_port

# In the background, so that a signal reaches the traps while the command runs.
"$@" &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=
exit "$status"

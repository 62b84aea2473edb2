#!/usr/bin/python3
"""An SMTP server on loopback with STARTTLS and AUTH (PLAIN, LOGIN) for the mail tests.

Usage: tls_smtp_server.py PORT CERT KEY DUMP_DIR
Accepts the user "alice" with the password "secret". As aiosmtpd does by default, AUTH is
offered and accepted only after STARTTLS. Each message is saved to a file of its own in DUMP_DIR:
the lines "AUTH: user" (when logged in), "MAIL FROM: address", one "RCPT TO: address" per
recipient, an empty line, then the data as received. Runs until SIGTERM or SIGINT.
"""

import signal
import ssl
import sys
import threading
from pathlib import Path

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

USERS = {b"alice": b"secret"}


def authenticate(server, session, envelope, mechanism, auth_data):
    if not isinstance(auth_data, LoginPassword):
        return AuthResult(success=False, handled=False)
    known = USERS.get(auth_data.login)
    success = known is not None and known == auth_data.password
    # Not handled: the server answers a failure with its 535 (handled would mean answered).
    return AuthResult(success=success, handled=False, auth_data=auth_data if success else None)


class DumpHandler:
    def __init__(self, folder: Path):
        self.folder = folder
        self.count = 0
        self.lock = threading.Lock()

    async def handle_DATA(self, server, session, envelope):
        lines = []
        if session.authenticated and session.auth_data is not None:
            lines.append("AUTH: " + session.auth_data.login.decode("utf-8", "replace"))
        lines.append("MAIL FROM: " + envelope.mail_from)
        lines.extend("RCPT TO: " + rcpt for rcpt in envelope.rcpt_tos)
        header = ("\n".join(lines) + "\n\n").encode()
        with self.lock:
            self.count += 1
            name = "message-%04d" % self.count
        # Written under a temporary name, so a reader never sees half a message.
        partial = self.folder / (name + ".part")
        partial.write_bytes(header + envelope.original_content)
        partial.rename(self.folder / name)
        return "250 OK"


def main():
    port, cert, key, dump = sys.argv[1:5]
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    controller = Controller(
        DumpHandler(Path(dump)),
        hostname="127.0.0.1",
        port=int(port),
        server_hostname="localhost",
        tls_context=context,
        authenticator=authenticate,
    )
    stop = threading.Event()
    for number in (signal.SIGTERM, signal.SIGINT):
        signal.signal(number, lambda *_: stop.set())
    controller.start()
    stop.wait()
    controller.stop()


if __name__ == "__main__":
    main()

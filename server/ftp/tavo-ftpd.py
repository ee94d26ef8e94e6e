#!/usr/bin/python3
"""The conversion hosts' FTP service on loopback, for tests and scripts/run.

A real FTP server (Debian's python3-pyftpdlib) that keeps uploaded files in one folder.
The account is the client's: "upload.ftpUser" and "upload.ftpPassword" of the
configuration file, each overridden by TAVO_UPLOAD_FTPUSER / TAVO_UPLOAD_FTPPASSWORD, as
the client reads them. The password is never printed.

  tavo-ftpd.py --root FOLDER [--config FILE] [--host 127.0.0.1] [--port 0]
               [--cut-after BYTES] [--read-limit BYTES_PER_SECOND] [--write-after-hangup]
               [--refuse-size] [--refuse-store CODE] [--keep-off-by BYTES]
               [--receive-buffer BYTES] [--log-sessions]

--port 0 takes a free port. Once it listens it prints "listening on <host>:<port>".
--cut-after: the first upload that brings its file past BYTES received in this run is
  cut there, the way a server that goes away cuts it: the bytes up to then stay in the
  file, then the data and the control connections close without a reply. Later uploads
  go through whole.
--read-limit: uploads are received at most this fast (a slow link).
--write-after-hangup: an upload whose client closes the control connection before the
  data connection's end is still read to that end and written, with no reply, the way a
  server that does not watch the control connection during a transfer does. With
  --read-limit, what the client's sockets still held lands after the client has gone.
--refuse-size: SIZE is answered "550" whether or not the file is there (a server that
  does not tell sizes).
--refuse-store CODE: every STOR and APPE is refused with that reply (550 no permission,
  553 a name it will not take, 451 a full disk).
--keep-off-by BYTES: every upload is answered "226 Transfer complete." while the file it
  leaves holds BYTES more than it was sent (fewer when negative: its last bytes are
  dropped; more: zero bytes are added), the way a server that loses or adds bytes on the
  way to its disk does. Its word then says nothing of what it holds.
--receive-buffer BYTES: the data connections' receive buffer is fixed at that size instead
  of growing with the transfer, so what a client can have on its way is its own doing.
--log-sessions: every session's log-ins, transfers, time-outs and ends go to standard error
  too, not only the errors.
Stops on SIGINT or SIGTERM.
"""

import argparse
import json
import os
import signal
import socket
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def account(config_file):
    values = {}
    try:
        with open(config_file, encoding="utf-8") as f:
            values = json.load(f).get("upload", {})
    except (OSError, ValueError):
        pass
    user = os.environ.get("TAVO_UPLOAD_FTPUSER") or values.get("ftpUser", "")
    password = os.environ.get("TAVO_UPLOAD_FTPPASSWORD") or values.get("ftpPassword", "")
    return user, password


class CuttingDTPHandler(ThrottledDTPHandler):
    """Receives uploads, and cuts the first one that passes `cut_after` bytes."""

    cut_after = None  # bytes received by this process's uploads before the cut
    received = 0
    receive_buffer = 0  # fixed receive buffer of the data connections, 0: the system's

    def __init__(self, sock, cmd_channel):
        if CuttingDTPHandler.receive_buffer:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, CuttingDTPHandler.receive_buffer)
        super().__init__(sock, cmd_channel)

    def handle_read(self):
        cls = CuttingDTPHandler
        if cls.cut_after is None or self.file_obj is None:
            return super().handle_read()
        try:
            chunk = self.recv(self.ac_in_buffer_size)
        except Exception:
            return super().handle_error()
        if not chunk:
            self.transfer_finished = True
            return
        room = cls.cut_after - cls.received
        if len(chunk) < room:
            cls.received += len(chunk)
            self.file_obj.write(chunk)
            return
        self.file_obj.write(chunk[:room])
        cls.received += room
        cls.cut_after = None
        self.file_obj.flush()
        control = self.cmd_channel
        self._resp = ()
        self.close()
        control.close()

    handle_read_event = handle_read  # the base class binds its own handle_read here


def write_after_hangup(handler_class):
    """Makes a control channel that closes leave a receiving data channel to its end."""

    class Handler(handler_class):
        def close(self):
            channel = self.data_channel
            if not self._closed and channel is not None and channel.receive:
                channel.cmd_channel = _Gone()
                self.data_channel = None
            super().close()

    return Handler


class _Gone:
    """The control channel of an orphaned data channel: what it is told goes nowhere."""

    def __getattr__(self, _name):
        return lambda *_args, **_kwargs: None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--config", default=os.path.join(here, "..", "..", "resources", "config.json"))
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cut-after", type=int, default=None)
    parser.add_argument("--read-limit", type=int, default=0)
    parser.add_argument("--write-after-hangup", action="store_true")
    parser.add_argument("--refuse-size", action="store_true")
    parser.add_argument("--refuse-store", type=int, default=0)
    parser.add_argument("--keep-off-by", type=int, default=0)
    parser.add_argument("--receive-buffer", type=int, default=0)
    parser.add_argument("--log-sessions", action="store_true")
    options = parser.parse_args()

    user, password = account(options.config)
    if not user or not password:
        print("tavo-ftpd: no FTP account in the configuration", file=sys.stderr)
        return 2
    os.makedirs(options.root, exist_ok=True)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, options.root, perm="elradfmwMT")

    CuttingDTPHandler.cut_after = options.cut_after
    CuttingDTPHandler.receive_buffer = options.receive_buffer
    CuttingDTPHandler.read_limit = options.read_limit
    CuttingDTPHandler.write_limit = 0

    class Handler(FTPHandler):
        pass

    if options.refuse_size:

        class Handler(Handler):
            def ftp_SIZE(self, path):
                self.respond("550 Could not get file size.")

    if options.refuse_store:
        code = options.refuse_store

        class Handler(Handler):
            def ftp_STOR(self, file, mode="w"):
                self.respond("%d Requested action not taken." % code)

    if options.keep_off_by:
        off_by = options.keep_off_by

        class Handler(Handler):
            # Called once the 226 is on its way, before the next command is read: the
            # client's next SIZE already meets the changed file.
            def on_file_received(self, file):
                with open(file, "r+b") as f:
                    held = f.seek(0, os.SEEK_END)
                    if off_by < 0:
                        f.truncate(max(0, held + off_by))
                    else:
                        f.write(bytes(off_by))

    if options.write_after_hangup:
        Handler = write_after_hangup(Handler)
    Handler.authorizer = authorizer
    Handler.dtp_handler = CuttingDTPHandler
    Handler.banner = "tavo-ftpd ready."
    Handler.passive_ports = None
    Handler.permit_foreign_addresses = False

    import logging
    logging.basicConfig(level=logging.INFO if options.log_sessions else logging.ERROR)

    server = FTPServer((options.host, options.port), Handler)
    host, port = server.socket.getsockname()[:2]

    def stop(*_):
        server.close_all()
        sys.exit(0)

    # Before the port is told: a stop right after the start ends the server cleanly too.
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print("listening on %s:%d" % (host, port), flush=True)
    # The library's own loop sleeps without end while no connection is open and nothing is
    # due (and when something is due right now). Python runs a signal's handler between its
    # own steps, so a stop signal that lands just as the loop goes to sleep would wait there
    # for ever: a stop right after the start was seen never to end. This loop runs the same
    # steps, each sleep at most a quarter second and never without end.
    nap = 0.25
    while True:
        due = server.ioloop.loop(nap, blocking=False)
        nap = 0.25 if due is None else min(0.25, max(due, 0.001))


if __name__ == "__main__":
    sys.exit(main())

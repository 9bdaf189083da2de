#!/usr/bin/env python3
"""Listens on a local datagram socket as syslog does and appends each
datagram received to a file, one line each, until killed. A line break
inside a datagram is written as <LF>, so that a check can tell it."""
import os
import socket
import sys

path, out = sys.argv[1], sys.argv[2]
sock = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
sock.bind(path)
# Tells the test the socket is there.
open(out, "a").close()
while True:
    data = sock.recv(65536)
    with open(out, "a", encoding="utf-8", errors="replace") as f:
        f.write(data.decode("utf-8", "replace").replace("\r", "").replace("\n", "<LF>") + "\n")

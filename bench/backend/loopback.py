"""What the backend's connection benches share: the server's resident memory, and TLS
connections to it from one of 30 loopback addresses (well under the per-address limit)."""

import socket
import ssl


def rss(pid):
    """Resident memory of process `pid`, bytes."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0


def tls_context(ca):
    tls = ssl.create_default_context(cafile=ca)
    tls.check_hostname = False
    return tls


def connect(host, port, i):
    """A TCP connection from loopback address number `i` (of 30)."""
    s = socket.socket()
    s.bind((f"127.0.0.{2 + i % 30}", 0))
    s.connect((host, port))
    return s

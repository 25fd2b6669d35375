#!/usr/bin/env python3
"""The backend's resident memory per idle keep-alive TLS connection.

  idle-memory.py BASE_URL CA_FILE SERVER_PID [COUNT]

Opens COUNT TLS connections from 30 loopback addresses, has one request answered on each, holds
them idle, and prints a table row: the server's resident memory growth divided by COUNT. The
server should be started with an idle time-out longer than the run (say 60 s).
"""

import sys
import time
import urllib.parse

import loopback

base, ca, pid = sys.argv[1], sys.argv[2], int(sys.argv[3])
count = int(sys.argv[4]) if len(sys.argv) > 4 else 1000
url = urllib.parse.urlparse(base)
tls = loopback.tls_context(ca)


def rss():
    return loopback.rss(pid)


def idle(i):
    s = tls.wrap_socket(loopback.connect(url.hostname, url.port, i), server_hostname=url.hostname)
    s.sendall(b"GET //health HTTP/1.1\r\nHost: x\r\n\r\n")
    got = b""
    while b"\r\n\r\n" not in got or not got.rstrip().endswith(b"}"):
        chunk = s.recv(4096)
        if not chunk:
            raise RuntimeError("idle connection closed")
        got += chunk
    return s


# A few connections first, so that what every connection shares (pools, caches) is in place.
warm = [idle(i) for i in range(30)]
time.sleep(0.5)
before = rss()
held = [idle(i) for i in range(count)]
time.sleep(0.5)
after = rss()
print(f"backend RSS per idle keep-alive TLS connection ({count} held)\t{(after - before) / count / 1024:.1f}"
      f"\tKiB\t\t\t<= 40")
for s in held + warm:
    s.close()

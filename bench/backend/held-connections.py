#!/usr/bin/env python3
"""Leaderboard reads while hostile clients hold connections to a backend.

  held-connections.py BASE_URL CA_FILE SERVER_PID [COUNT]

Holds COUNT idle keep-alive TLS connections (one request answered each), COUNT slowloris ones
(TLS, a request's headers begun and dripped a byte at a time) and COUNT half-open TCP ones (never
a byte), all at once and from 30 loopback addresses, then times leaderboard reads by a normal
client (each a new TLS connection, as a game starting up makes) and prints table rows: the median
and the slowest read, and the server's resident memory growth while holding them; then the
server's peak memory growth while one client sends a gigabyte of chunked body and eight send a
million header lines each, and what they were answered. The server
should be started with time-outs longer than the run (say 60 s), or it closes them first.
"""

import ssl
import statistics
import subprocess
import sys
import threading
import time
import urllib.parse

import loopback

base, ca, pid = sys.argv[1], sys.argv[2], int(sys.argv[3])
count = int(sys.argv[4]) if len(sys.argv) > 4 else 500
url = urllib.parse.urlparse(base)
host, port = url.hostname, url.port
tls = loopback.tls_context(ca)


def rss():
    return loopback.rss(pid)


def connect(i):
    return loopback.connect(host, port, i)


def idle(i):
    s = tls.wrap_socket(connect(i), server_hostname=host)
    s.sendall(b"GET //health HTTP/1.1\r\nHost: x\r\n\r\n")
    got = b""
    while b"\r\n\r\n" not in got or not got.rstrip().endswith(b"}"):
        chunk = s.recv(4096)
        if not chunk:
            raise RuntimeError("idle connection closed")
        got += chunk
    return s


def slowloris(i):
    s = tls.wrap_socket(connect(i), server_hostname=host)
    s.sendall(b"GET //statistics/?page=1 HTTP/1.1\r\nHost: x\r\nX-Slow: ")
    return s


class PeakRss:
    """Samples the server's resident memory every few milliseconds while in use."""

    def __enter__(self):
        self.start = self.peak = rss()
        self.running = True
        self.thread = threading.Thread(target=self.sample)
        self.thread.start()
        return self

    def sample(self):
        while self.running:
            self.peak = max(self.peak, rss())
            time.sleep(0.005)

    def __exit__(self, *_):
        self.running = False
        self.thread.join()


def answered(s, got):
    """True once the server has answered (or closed): what it sent is kept in `got`. Data that is
    not the application's (TLS session tickets) does not count."""
    s.setblocking(False)
    try:
        got.append(s.recv(4096))
        return True
    except (ssl.SSLWantReadError, BlockingIOError):
        return False
    except OSError:
        return True
    finally:
        s.setblocking(True)


def status_of(s, got):
    s.settimeout(10)
    try:
        while b"\r\n" not in b"".join(got) and (not got or got[-1]):
            got.append(s.recv(4096))
    except OSError:
        pass
    head = b"".join(got)
    return head.split(b" ")[1].decode() if head.startswith(b"HTTP/1.1 ") else "none"


# A gigabyte of chunked JSON body: how much is taken before the refusal.
with PeakRss() as chunked:
    s = tls.wrap_socket(connect(0), server_hostname=host)
    s.sendall(b"POST //statistics/ HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
              b"Transfer-Encoding: chunked\r\n\r\n")
    chunk = b"10000\r\n" + b" " * 0x10000 + b"\r\n"
    sent = 0
    got = []
    try:
        while sent < 2**30 and not answered(s, got):
            s.sendall(chunk)
            sent += 0x10000
    except OSError:
        pass
    chunked_status = status_of(s, got)
    s.close()

# A million header lines on each of eight connections at once.
with PeakRss() as headers:
    statuses = []
    sent_lines = []

    def flood(i):
        s = tls.wrap_socket(connect(i), server_hostname=host)
        s.sendall(b"GET //health HTTP/1.1\r\nHost: x\r\n")
        batch = b"".join(b"X-Flood-%d: %s\r\n" % (n, b"v" * 80) for n in range(1000))
        lines = 0
        got = []
        try:
            for _ in range(1000):
                if answered(s, got):
                    break
                s.sendall(batch)
                lines += 1000
        except OSError:
            pass
        statuses.append(status_of(s, got))
        sent_lines.append(lines)
        s.close()

    floods = [threading.Thread(target=flood, args=(i,)) for i in range(8)]
    for t in floods:
        t.start()
    for t in floods:
        t.join()

before = rss()
held = {"half-open TCP": [connect(i) for i in range(count)]}
held["slowloris"] = [slowloris(count + i) for i in range(count)]
held["idle keep-alive"] = [idle(2 * count + i) for i in range(count)]
holding = rss()
dripping = True


def drip():
    while dripping:
        for s in held["slowloris"]:
            s.sendall(b"x")
        time.sleep(0.3)


dripper = threading.Thread(target=drip)
dripper.start()
times = []
for _ in range(20):
    start = time.monotonic()
    out = subprocess.run(["curl", "--silent", "--show-error", "--cacert", ca, "-o", "/dev/null", "-w", "%{http_code}",
                          "--max-time", "5", base.rstrip("/") + "//statistics/?page=1"], capture_output=True, text=True)
    elapsed = time.monotonic() - start
    times.append(elapsed if out.stdout == "200" else 99.0)
    time.sleep(0.05)
dripping = False
dripper.join()
for kind in held.values():
    for s in kind:
        s.close()

label = f"{count} idle + {count} slowloris + {count} half-open held"
rows = [
    f"backend leaderboard read, {label} (median of 20)\t{statistics.median(times) * 1e6:.0f}\tus\t\t\t< 1 s",
    f"backend leaderboard read, {label} (slowest of 20)\t{max(times) * 1e6:.0f}\tus\t\t\t< 1 s",
    f"backend RSS growth holding {3 * count} connections\t{(holding - before) / 2**20:.1f}\tMiB\t\t\t",
    f"backend peak RSS growth, a 1 GiB chunked body (answered {chunked_status} after {sent >> 20} MiB)"
    f"\t{(chunked.peak - chunked.start) / 2**20:.1f}\tMiB\t\t\t< 32; 413 early\t{int(chunked_status == '413' and sent < 64 << 20)}",
    f"backend peak RSS growth, a million headers on each of 8 connections (answered {','.join(sorted(set(statuses)))}"
    f" after at most {max(sent_lines)} lines)"
    f"\t{(headers.peak - headers.start) / 2**20:.1f}\tMiB\t\t\t< 32; 431 each\t{int(statuses == ['431'] * 8)}",
]
print("\n".join(rows))

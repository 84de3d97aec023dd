#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 (make web-serve).

Where a file has a compressed copy beside it (FILE.br, FILE.gz, made by
scripts/web-site.sh) that is not older than the file, and the client takes
that encoding, the copy is sent with its Content-Encoding. Every answer
says "Cache-Control: no-cache" with an ETag, so that a reload after a new
build fetches what changed and nothing else.

    web-serve.py DIR PORT
"""
import email.utils
import functools
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings an Accept-Encoding header allows."""
    out = set()
    for item in (header or "").split(","):
        name, _, params = item.strip().partition(";")
        q = params.strip()
        if q.startswith("q="):
            try:
                if float(q[2:]) == 0:
                    continue
            except ValueError:
                continue
        out.add(name.strip().lower())
    return out


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to DIR/
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith((".gz", ".br")):
            self.send_error(404, "File not found")
            return None
        base = os.stat(path)
        chosen, encoding = path, None
        takes = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            copy = path + suffix
            if name in takes and os.path.isfile(copy) and os.stat(copy).st_mtime >= base.st_mtime:
                chosen, encoding = copy, name
                break
        st = os.stat(chosen)
        etag = '"%x-%x-%s"' % (base.st_mtime_ns, st.st_size, encoding or "identity")
        if etag in [t.strip() for t in (self.headers.get("If-None-Match") or "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        f = open(chosen, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(st.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(base.st_mtime, usegmt=True))
        self.end_headers()
        return f


def main():
    directory, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print("The Zorna #1: http://127.0.0.1:%d/" % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

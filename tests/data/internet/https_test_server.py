#!/usr/bin/env python3
"""HTTPS server on loopback for the fetching tests.

Usage: https_test_server.py CERTIFICATE_FILE KEY_FILE
Prints the port it listens on as the first line of its output, then serves until killed
(or until its lifetime limit, so that a forgotten server does not live on).

Routes (query parameters in brackets):
  /text                          a short text body
  /large [size]                  size bytes with a declared length, sent in slices
  /gzip [header=1|0]             gzip data of a known text, with or without Content-Encoding
  /bad-gzip                      Content-Encoding gzip over data that is not gzip
  /status [code]                 the status with its standard reason and a small body
  /redirect [code, location]     301/302 (code) with a Location header when location is given
  /close                         a body with "Connection: close", then the connection closes
  /cut [declared, sent, tls_close=1|0]
                                 declares a length, sends fewer bytes and closes the connection
  /no-length                     a body without a declared length, ended by closing
  /connection                    "connection {id} request {n}" for the connection it came on
  /headers                       the request headers, one "name: value" line each
  /document [text]               the text as the body
  /endless [declared]            pattern bytes without end, without a length or declaring one
  /slow [rate, size]             size bytes (declared), rate bytes each second
  /silent                        accepts the request and answers nothing
  /gzip-bomb [members]           gzip-encoded members of 1 MiB of zeros each
  /random-gzip [size]            gzip-encoded random bytes, which compress to more than they are
"""

import functools
import gzip
import http.server
import itertools
import os
import ssl
import sys
import threading
import time
import urllib.parse

LIFETIME_SECONDS = 600
KNOWN_TEXT = b"The quick brown fox jumps over the lazy dog.\n" * 100
connection_ids = itertools.count(1)
connection_ids_lock = threading.Lock()


@functools.lru_cache(maxsize=1)
def mebibyte_of_zeros_member():
    return gzip.compress(bytes(1 << 20), mtime=0)


def large_body(size):
    pattern = bytes(i % 251 for i in range(251))
    whole, part = divmod(size, len(pattern))
    return pattern * whole + pattern[:part]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 30

    def setup(self):
        super().setup()
        with connection_ids_lock:
            self.connection_id = next(connection_ids)
        self.requests_on_connection = 0

    def log_message(self, format, *args):
        pass

    def send_body(self, code, body, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def close_tls(self, clean):
        self.wfile.flush()
        self.close_connection = True
        if clean:
            try:
                self.request.unwrap()
            except (OSError, ValueError):
                pass

    def do_GET(self):
        self.requests_on_connection += 1
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        route = getattr(self, "route_" + url.path.strip("/").replace("-", "_"), None)
        if route is None:
            self.send_body(404, b"no such route\n", [("Content-Type", "text/plain")])
        else:
            route(query)

    def route_text(self, query):
        self.send_body(200, b"Hello from the test server\n", [("Content-Type", "text/plain; charset=utf-8")])

    def route_large(self, query):
        body = large_body(int(query.get("size", "2500000")))
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        for start in range(0, len(body), 65536):
            self.wfile.write(body[start:start + 65536])

    def route_gzip(self, query):
        headers = [("Content-Type", "text/plain")]
        if query.get("header", "1") == "1":
            headers.append(("Content-Encoding", "gzip"))
        self.send_body(200, gzip.compress(KNOWN_TEXT), headers)

    def route_bad_gzip(self, query):
        self.send_body(200, b"this is not gzip data", [("Content-Encoding", "gzip")])

    def route_status(self, query):
        self.send_body(int(query.get("code", "404")), b"status page\n", [("Content-Type", "text/plain")])

    def route_redirect(self, query):
        headers = []
        if "location" in query:
            headers.append(("Location", query["location"]))
        self.send_body(int(query.get("code", "302")), b"moved\n", headers)

    def route_close(self, query):
        self.send_body(200, b"closing after this\n", [("Connection", "close"), ("Content-Type", "text/plain")])
        self.close_tls(clean=True)

    def route_cut(self, query):
        declared = int(query.get("declared", "1000"))
        sent = int(query.get("sent", "400"))
        self.send_response(200)
        self.send_header("Content-Length", str(declared))
        self.end_headers()
        self.wfile.write(large_body(sent))
        self.close_tls(clean=query.get("tls_close", "1") == "1")

    def route_no_length(self, query):
        self.send_response(200)
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(KNOWN_TEXT)
        self.close_tls(clean=True)

    def route_connection(self, query):
        body = "connection {} request {}".format(self.connection_id, self.requests_on_connection)
        self.send_body(200, body.encode(), [("Content-Type", "text/plain")])

    def route_headers(self, query):
        body = "".join("{}: {}\n".format(name, value) for name, value in self.headers.items())
        self.send_body(200, body.encode(), [("Content-Type", "text/plain")])


    def route_document(self, query):
        self.send_body(200, query.get("text", "").encode(), [("Content-Type", "application/json")])

    def route_endless(self, query):
        self.send_response(200)
        if "declared" in query:
            self.send_header("Content-Length", query["declared"])
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        block = large_body(65536)
        try:
            while True:
                self.wfile.write(block)
        except OSError:
            self.close_connection = True

    def route_slow(self, query):
        rate = int(query.get("rate", "2"))
        size = int(query.get("size", "1000"))
        self.send_response(200)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        body = large_body(size)
        try:
            for start in range(0, size, rate):
                self.wfile.write(body[start:start + rate])
                self.wfile.flush()
                time.sleep(1)
        except OSError:
            self.close_connection = True

    def route_silent(self, query):
        time.sleep(self.timeout)
        self.close_connection = True

    def route_gzip_bomb(self, query):
        body = mebibyte_of_zeros_member() * int(query.get("members", "1024"))
        self.send_body(200, body, [("Content-Encoding", "gzip")])

    def route_random_gzip(self, query):
        data = os.urandom(int(query.get("size", "100000")))
        self.send_body(200, gzip.compress(data, compresslevel=9), [("Content-Encoding", "gzip")])


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, context):
        super().__init__(("127.0.0.1", 0), Handler)
        self.context = context

    def get_request(self):
        connection, address = self.socket.accept()
        # The handshake happens in the handler's thread, so a client that gives up on it
        # does not hold up the others.
        return self.context.wrap_socket(connection, server_side=True, do_handshake_on_connect=False), address

    def handle_error(self, request, client_address):
        pass


def main():
    certificate_file, key_file = sys.argv[1], sys.argv[2]
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate_file, key_file)
    server = Server(context)
    lifetime = threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0))
    lifetime.daemon = True
    lifetime.start()
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()

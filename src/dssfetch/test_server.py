#!/usr/bin/env python3
"""HTTPS stand-in for the survey service, for the dssfetch tests only.

Usage: test_server.py CERT KEY FOLDER
Listens on 127.0.0.1 on a free port, writes the port to FOLDER/port and
appends every request path to FOLDER/requests.log. The survey name chooses
the answer: poss2ukstu_red the sample body, poss1_red 404, poss1_blue 500,
quickv a body cut short of its Content-Length, phase2_gsc2 an answer that
announces 600 MB, phase2_gsc1 an answer without length or end (both send
until the client stops reading).
"""
import http.server
import os
import ssl
import sys

BODY = bytes(i % 251 for i in range(5000))


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(os.path.join(FOLDER, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        if "v=poss1_red" in self.path:
            self.send_error(404)
            return
        if "v=poss1_blue" in self.path:
            self.send_error(500)
            return
        if "v=phase2_gsc" in self.path:
            self.send_endless("v=phase2_gsc2" in self.path)
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(BODY)))
        self.end_headers()
        if "v=quickv" in self.path:
            self.wfile.write(BODY[:100])
            self.wfile.flush()
            self.close_connection = True
            return
        self.wfile.write(BODY)

    def send_endless(self, announce):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if announce:
            self.send_header("Content-Length", str(600 * 1024 * 1024))
        self.end_headers()
        block = bytes(65536)
        try:
            while True:
                self.wfile.write(block)
        except Exception:
            pass
        self.close_connection = True


if __name__ == "__main__":
    cert, key, FOLDER = sys.argv[1:4]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(os.path.join(FOLDER, "port.tmp"), "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(os.path.join(FOLDER, "port.tmp"), os.path.join(FOLDER, "port"))
    server.serve_forever()

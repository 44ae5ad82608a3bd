#!/usr/bin/env python3
"""A promotion server for development and tests.

Answers the game's three promotion requests from a folder:

    /orvane-ads/api/getAdImg?id=1     picture.png (or picture.jpg)
    /orvane-ads/api/getAdPs?id=1      link.txt, byte for byte
    /orvane-ads/api/getAdStatus?id=1  status.txt, byte for byte ("true" and nothing else
                                      allows the pop-up; a line break after it does not)

The files are read again for every request, so they can be changed while it runs. Only these
names are ever served. It prints its address on the first line of its output.

    tools/promo_server/promo_server.py [--folder DIR] [--port N] [--bind ADDRESS]
    build/release/coalside --promo-server http://127.0.0.1:8765
"""

import argparse
import os
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

HERE = os.path.dirname(os.path.abspath(__file__))
ROUTES = {
    "/orvane-ads/api/getAdImg": (("picture.png", "image/png"), ("picture.jpg", "image/jpeg")),
    "/orvane-ads/api/getAdPs": (("link.txt", "text/plain; charset=utf-8"),),
    "/orvane-ads/api/getAdStatus": (("status.txt", "text/plain; charset=utf-8"),),
}


def make_handler(folder):
    class Handler(BaseHTTPRequestHandler):
        def do_GET(self):
            for name, kind in ROUTES.get(urlsplit(self.path).path, ()):
                path = os.path.join(folder, name)
                if os.path.isfile(path):
                    with open(path, "rb") as f:
                        body = f.read()
                    self.send_response(200)
                    self.send_header("Content-Type", kind)
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    return
            self.send_error(404)

        def log_message(self, format, *args):
            sys.stderr.write("promo_server: %s\n" % (format % args))

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--folder", default=os.path.join(HERE, "sample"),
                        help="where picture.png, link.txt and status.txt are (default: sample/)")
    parser.add_argument("--port", type=int, default=8765, help="0 lets the system choose")
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args()
    if not os.path.isdir(args.folder):
        parser.error("no such folder: " + args.folder)
    server = ThreadingHTTPServer((args.bind, args.port), make_handler(os.path.abspath(args.folder)))
    server.daemon_threads = True
    host, port = server.server_address[:2]
    print("Promotion server on http://%s:%d serving %s" % (host, port, args.folder), flush=True)
    status = os.path.join(args.folder, "status.txt")
    if os.path.isfile(status) and open(status, "rb").read() != b"true":
        print("note: status.txt is not exactly \"true\": the pop-up stays hidden", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

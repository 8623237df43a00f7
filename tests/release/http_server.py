"""http_server.py FOLDER PORT_FILE: FOLDER served over HTTP on 127.0.0.1, at a free port that is
written to PORT_FILE once the server listens; it serves until it is ended (SIGTERM), and logs
nothing."""
import functools
import http.server
import os
import sys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass


folder, port_file = sys.argv[1:3]
server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
with open(port_file + ".new", "w") as out:
    out.write(str(server.server_address[1]))
os.rename(port_file + ".new", port_file)
server.serve_forever()

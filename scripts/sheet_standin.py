#!/usr/bin/env python3
"""A local stand-in for the spreadsheet service, for trying the content
writer's loop without an account: it answers the values request that
`quizduel-content fetch` (and `quizduel-tiles fetch`) sends with the rows of
a CSV file, read again on every request, and refuses any other key than the
key file's.

Usage: scripts/sheet_standin.py --csv FILE --key-file KEY [--port 8765]
Then: quizduel-content fetch --host http://127.0.0.1:8765 --key-file KEY ...
"""
import argparse
import csv
import http.server
import json
import urllib.parse


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--csv", required=True, help="the sheet's rows, one row a line")
    parser.add_argument("--key-file", required=True, help="file holding the only key accepted")
    parser.add_argument("--port", type=int, default=8765)
    args = parser.parse_args()
    with open(args.key_file, encoding="utf-8") as f:
        key = f.read().strip()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            url = urllib.parse.urlsplit(self.path)
            query = urllib.parse.parse_qs(url.query)
            if not url.path.startswith("/v4/spreadsheets/") or "/values/" not in url.path:
                return self.answer(404, {"error": {"message": "no such request"}})
            if query.get("key") != [key]:
                return self.answer(403, {"error": {"message": "the key is not valid"}})
            with open(args.csv, newline="", encoding="utf-8") as f:
                rows = [row for row in csv.reader(f)]
            name = urllib.parse.unquote(url.path.split("/values/", 1)[1])
            self.answer(200, {"range": name, "majorDimension": "ROWS", "values": rows})

        def answer(self, status, document):
            body = json.dumps(document, ensure_ascii=False).encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):  # quiet: the tool prints what matters
            pass

    server = http.server.HTTPServer(("127.0.0.1", args.port), Handler)
    print(f"stand-in spreadsheet service at http://127.0.0.1:{args.port}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()

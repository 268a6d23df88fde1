#pragma once
// A server on 127.0.0.1 for the tests of the Lombardy sending, over HTTPS
// with a certificate the test makes.

#include "framework/NetTestSupport.h"

namespace kelvo::test::net {

// Takes a multipart post and keeps what it received: the parts' names,
// file names and types in "parts.txt", the first file part in "received.bin".
// "/fail" answers 500; "/slow" reads the body slowly.
constexpr const char *kLomUploadServer = R"PY(
import http.server, os, ssl, sys, time
from email.parser import BytesParser
from email import policy
folder, cert, key = sys.argv[1], sys.argv[2], sys.argv[3]
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_POST(self):
        length = int(self.headers.get('Content-Length', '0'))
        body = b''
        slow = self.path.startswith('/slow')
        while len(body) < length:
            chunk = self.rfile.read(min(16384 if slow else 1 << 20, length - len(body)))
            if not chunk:
                return
            body += chunk
            if slow:
                time.sleep(0.05)
        if self.path.startswith('/fail'):
            self.send_response(500)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        message = BytesParser(policy=policy.HTTP).parsebytes(
            b'Content-Type: ' + self.headers['Content-Type'].encode() + b'\r\n\r\n' + body)
        lines = []
        saved = False
        for part in message.iter_parts():
            lines.append('%s|%s|%s' % (part.get_param('name', header='content-disposition'),
                                       part.get_filename(), part.get_content_type()))
            if part.get_filename() and not saved:
                open(os.path.join(folder, 'received.bin'), 'wb').write(part.get_payload(decode=True))
                saved = True
        open(os.path.join(folder, 'parts.txt'), 'w').write('\n'.join(lines) + '\n')
        self.send_response(200)
        self.send_header('Content-Length', '2')
        self.end_headers()
        self.wfile.write(b'OK')
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

} // namespace kelvo::test::net

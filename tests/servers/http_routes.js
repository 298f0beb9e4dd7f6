// What the HTTP servers answer. They serve as a proxy too, for their own routes and for tunnels.
"use strict";
const fs = require("node:fs");
const net = require("node:net");
const path = require("node:path");
const stream = require("node:stream");
const zlib = require("node:zlib");

const PAGES = path.join(__dirname, "../pages");
const seen = [];

const routes = {
    // The request, as JSON. A compressed body is unpacked; `size` is that of the body as it was sent.
    // ?delay=MS
    "/echo"({ request, response, body, query }) {
        const unpack = { gzip: zlib.gunzipSync, deflate: zlib.inflateSync }[request.headers["content-encoding"]];
        const { method, url, headers } = request;
        response.writeHead(200, { "Content-Type": "application/json", "X-Method": method });
        const answer = JSON.stringify({ method, url, headers, size: body.length, body: String(unpack ? unpack(body) : body) });
        setTimeout(() => response.end(answer), Number(query.get("delay")));
    },

    "/mirror"({ response, body }) {
        response.end(body);
    },

    // ?status=N  &body=TEXT or &size=N (byte i is i % 251)  &header=Name:Value (repeatable)  &delay=MS
    // Answers 304 when the request names the ETag or Last-Modified that it was told to send.
    "/answer"({ request, response, query }) {
        const headers = query.getAll("header").map((line) => line.split(/:(.*)/, 2));
        const names = (condition, validator) =>
            headers.some(([name, value]) => name === validator && value === request.headers[condition]);
        const unchanged = names("if-none-match", "ETag") || names("if-modified-since", "Last-Modified");
        const body = query.get("body") ?? Buffer.alloc(Number(query.get("size"))).map((_, i) => i % 251);
        response.statusCode = unchanged ? 304 : Number(query.get("status") ?? 200);
        for (const [name, value] of headers) response.appendHeader(name, value);
        setTimeout(() => response.end(body), Number(query.get("delay")));
    },

    // ?to=URL
    "/redirect"({ response, query }) {
        response.writeHead(302, { Location: query.get("to") }).end("moved");
    },

    // Sends the client back to itself, for good.
    "/loop"({ response }) {
        response.writeHead(302, { Location: "/loop" }).end();
    },

    // ?body=TEXT or ?zeros=N, compressed when the request allows that; ?name=N sends only a gzip header
    // whose name runs N bytes and never ends.
    "/gzip"({ request, response, query }) {
        if (request.headers["accept-encoding"] !== "gzip") return response.writeHead(406).end();
        response.writeHead(200, { "Content-Encoding": "gzip" });
        if (query.has("name")) {
            const head = Buffer.from([0x1f, 0x8b, 8, 8, 0, 0, 0, 0, 0, 3]);
            return response.end(Buffer.concat([head, Buffer.alloc(Number(query.get("name")), "n")]));
        }
        if (!query.has("zeros")) return response.end(zlib.gzipSync(query.get("body")));
        const zeros = Buffer.alloc(1 << 20);
        let left = Number(query.get("zeros"));
        function* pieces() {
            for (; left > 0; left -= zeros.length) yield zeros.subarray(0, Math.min(left, zeros.length));
        }
        stream.Readable.from(pieces()).pipe(zlib.createGzip()).pipe(response);
    },

    // ?text=BYTES, the whole response.
    "/raw"({ request, query }) {
        request.socket.end(query.get("text"));
    },

    // Sends zeros for as long as the client takes them.
    "/endless"({ response }) {
        const zeros = Buffer.alloc(1 << 16);
        const more = () => {
            while (!response.destroyed && response.write(zeros));
        };
        response.writeHead(200, { "Content-Type": "application/octet-stream" }).on("drain", more);
        more();
    },

    // ?size=N bytes, chunked one byte a chunk; byte i is "a" + i % 26.
    "/trickle"({ request, query }) {
        const socket = request.socket;
        const chunks = (start, end) => Buffer.from(Array.from({ length: end - start },
            (_, i) => `1\r\n${String.fromCharCode(97 + ((start + i) % 26))}\r\n`).join(""));
        const size = Number(query.get("size"));
        let sent = 0;
        const more = () => {
            while (sent < size) {
                const end = Math.min(size, sent + 10000);
                const piece = chunks(sent, end);
                sent = end;
                if (!socket.write(piece)) return socket.once("drain", more);
            }
            socket.end("0\r\n\r\n");
        };
        socket.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
        more();
    },

    // Never answers.
    "/stall"() {},

    // Sends a part of the body it promised, and then nothing.
    "/partial"({ response }) {
        response.writeHead(200, { "Content-Length": 100 }).write("part");
    },

    // Sends a part of the body it promised, and hangs up.
    "/cut"({ request, response }) {
        response.writeHead(200, { "Content-Length": 100 }).write("part", () => request.socket.end());
    },

    // The status and address of each request that was answered since this was last asked for, one a line.
    "/seen"({ response }) {
        response.end(seen.splice(0).join("\n"));
    },

    "/servers.js"({ response, servers }) {
        response.end(`globalThis.servers = ${JSON.stringify(servers)};`);
    },
};

// With the file's time as Last-Modified, so that a second load of a page can be answered by 304.
function sendPageFile({ request, response, pathname }) {
    const file = path.join(PAGES, pathname.slice("/pages".length));
    fs.stat(file, (error, stats) => {
        if (error || !stats.isFile()) return response.writeHead(404).end();
        const modified = stats.mtime.toUTCString();
        if (request.headers["if-modified-since"] === modified) return response.writeHead(304).end();
        fs.createReadStream(file).pipe(response.writeHead(200, { "Last-Modified": modified }));
    });
}

function answerRequest(request, response, servers) {
    const { pathname, searchParams: query } = new URL(request.url, servers.http);
    const route = pathname.startsWith("/pages/") ? sendPageFile : routes[pathname];
    if (pathname !== "/seen") response.on("finish", () => seen.push(`${response.statusCode} ${request.url}`));

    const pieces = [];
    request.on("data", (piece) => pieces.push(piece)).on("end", () => {
        if (!route) return response.writeHead(404).end("not found");
        route({ request, response, servers, pathname, query, body: Buffer.concat(pieces) });
    });
}

// Every tunnel leads to loopback, whatever host it asks for.
function answerConnect(request, client) {
    const server = net.connect(Number(request.url.split(":").pop()), "127.0.0.1", () => {
        seen.push(`CONNECT ${request.url}`);
        client.write("HTTP/1.1 200 OK\r\n\r\n");
        client.pipe(server).pipe(client);
    });
    server.on("error", () => client.destroy());
}

module.exports = { answerRequest, answerConnect };

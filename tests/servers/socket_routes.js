// What the WebSocket servers do, by the path they are opened with. Of the sub-protocols that a client offers,
// they choose the last.
"use strict";
const { WebSocketServer } = require("../../.deps/src/ws");

const server = new WebSocketServer({ noServer: true, handleProtocols: (offered) => [...offered].pop() });
const SWITCHING = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n";

let lastEndlessClose = Promise.resolve();
let lastGarbageClose = Promise.resolve();

const routes = {
    "/echo"(socket) {
        socket.on("message", (data, binary) => socket.send(data, { binary }));
    },

    // Sends the opening request as JSON.
    "/hello"(socket, query, { url, headers }) {
        socket.send(JSON.stringify({ url, headers, protocol: socket.protocol }));
    },

    // Sends "one two three" in three fragments with a ping among them, and "pong beat" once that is answered.
    "/fragments"(socket) {
        socket.on("pong", (data) => socket.send(`pong ${data}`));
        socket.send("one ", { fin: false });
        socket.ping("beat");
        socket.send("two ", { fin: false });
        socket.send("three");
    },

    // ?code=N&reason=TEXT; without them, the close frame is empty.
    "/close"(socket, query) {
        socket.close(query.has("code") ? Number(query.get("code")) : undefined, query.get("reason") ?? undefined);
    },

    // Hangs up without a close frame.
    "/cut"(socket, query, request) {
        request.socket.end();
    },

    // Sends ?frame=HEX as it is, by default a frame with an opcode that does not exist.
    "/garbage"(socket, query, request) {
        lastGarbageClose = new Promise((resolve) => socket.on("close", resolve));
        request.socket.write(Buffer.from(query.get("frame") ?? "8300", "hex"));
    },

    // Sends the code with which the client closed the last "/garbage", once it has.
    async "/garbage-closed"(socket) {
        socket.send(String(await lastGarbageClose));
    },

    // Sends fragments of one message that never ends, until the client closes.
    "/endless"(socket) {
        const piece = Buffer.alloc(64 * 1024);
        const more = () => socket.readyState === socket.OPEN && socket.send(piece, { binary: true, fin: false }, more);
        lastEndlessClose = new Promise((resolve) => socket.on("close", resolve));
        more();
    },

    // Sends the code with which the client closed the last "/endless", once it has.
    async "/endless-closed"(socket) {
        socket.send(String(await lastEndlessClose));
    },

    // Sends how many other sockets are open.
    "/count"(socket) {
        socket.send(String(server.clients.size - 1));
    },
};

// These fail the opening handshake, as does any unknown path.
const refusals = {
    "/stall"() {},
    "/wrong-key"(stream) {
        stream.write(`${SWITCHING}Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n`);
    },
};
const notFound = (stream) => stream.end("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");

function answerUpgrade(request, stream, head) {
    const { pathname, searchParams: query } = new URL(request.url, "ws://localhost");
    stream.on("error", () => {});
    if (!routes[pathname]) return (refusals[pathname] ?? notFound)(stream);
    server.handleUpgrade(request, stream, head, (socket) => {
        socket.on("error", () => {});
        routes[pathname](socket, query, request);
    });
}

module.exports = { answerUpgrade };

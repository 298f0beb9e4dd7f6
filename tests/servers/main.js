// The peers of the network tests, on free loopback ports. Prints one line of JSON that says where they are, and
// ends when its standard input closes.
//
//   http, https   origins that answer as http_routes.js says; "/pages/" is the folder tests/pages, with 304
//                 for a file that has not changed, and "/servers.js" gives a page this same record as the
//                 global `servers`
//   ws, wss       the same two ports, for socket_routes.js
//   tcp           a port that echoes, and hangs up on "bye"
//   refused       a port on which nobody listens
//   certificate   the file of the TLS certificate: made for this run, for "localhost", trusted by nobody
"use strict";
const { execFileSync } = require("node:child_process");
const { once } = require("node:events");
const fs = require("node:fs");
const http = require("node:http");
const https = require("node:https");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");

const { answerRequest, answerConnect } = require("./http_routes.js");
const { answerUpgrade } = require("./socket_routes.js");

function makeCertificate() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "orvane-servers-"));
    process.on("exit", () => fs.rmSync(folder, { recursive: true }));
    const [key, cert] = ["key.pem", "cert.pem"].map((name) => path.join(folder, name));
    const request = "req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 " +
        "-subj /CN=localhost -addext subjectAltName=DNS:localhost";
    execFileSync("openssl", [...request.split(" "), "-keyout", key, "-out", cert], { stdio: "ignore" });
    return { file: cert, key: fs.readFileSync(key), cert: fs.readFileSync(cert) };
}

async function listen(server) {
    // Clients that vanish are what many tests are about.
    server.on("connection", (socket) => socket.on("error", () => {}));
    await once(server.listen(0, "127.0.0.1"), "listening");
    return server.address().port;
}

// The local port of a connection is taken, so no other program can come to listen on it.
async function refusedPort(openPort) {
    const socket = net.connect({ port: openPort, host: "127.0.0.1", localAddress: "127.0.0.1" });
    await once(socket, "connect");
    return socket.localPort;
}

function echo(socket) {
    socket.on("data", (data) => (data.toString() === "bye" ? socket.end() : socket.write(data)));
}

async function main() {
    const servers = {};
    const listenWeb = (server) => listen(server
        .on("request", (request, response) => answerRequest(request, response, servers))
        .on("connect", answerConnect)
        .on("upgrade", answerUpgrade));

    const { file, key, cert } = makeCertificate();
    const plain = await listenWeb(http.createServer());
    const secure = await listenWeb(https.createServer({ key, cert }));
    const tcp = await listen(net.createServer(echo));
    Object.assign(servers, {
        http: `http://127.0.0.1:${plain}`,
        https: `https://localhost:${secure}`,
        ws: `ws://127.0.0.1:${plain}`,
        wss: `wss://localhost:${secure}`,
        tcp,
        refused: await refusedPort(tcp),
        certificate: file,
    });
    console.log(JSON.stringify(servers));
    process.stdin.on("end", () => process.exit(0)).resume();
}

main();

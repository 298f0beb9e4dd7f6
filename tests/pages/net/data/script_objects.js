// Shared by the pages that test XMLHttpRequest and WebSocket.

const once = (target, type) => new Promise((resolve) => target.addEventListener(type, resolve));
const bytesOf = (buffer) => Array.from(new Uint8Array(buffer));

function opened(method, url, properties = {}) {
    const xhr = new XMLHttpRequest();
    xhr.open(method, url);
    return Object.assign(xhr, properties);
}

async function finished(xhr, body) {
    const end = once(xhr, "loadend");
    xhr.send(body);
    await end;
    return xhr;
}

const get = (url, properties) => finished(opened("GET", url, properties));

// What the server saw of a request to /echo.
const echoed = async (xhr, body) => JSON.parse((await finished(xhr, body)).responseText);

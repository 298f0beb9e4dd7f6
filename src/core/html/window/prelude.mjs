// Runs in every new page before its document exists.

// The developer tools list an object's contents through this: [name, value] pairs, inherited ones included.
globalThis.__duda_entries = function (target) {
    if (target.entries) return [...target.entries()];
    const names = new Set();
    for (let object = target; object !== null; object = Object.getPrototypeOf(object)) {
        for (const name of Object.getOwnPropertyNames(object)) {
            if (!name.startsWith("__") && name !== "innerHTML" && name !== "outerHTML") names.add(name);
        }
    }
    return [...names].map((name) => [name, target[name]]);
};

// The page's URL may carry settings as URI-encoded JSON behind "__OvExtConfig=".
function orvane_parseConfig() {
    globalThis.ovExtConfig = decodeURIComponent(ovExtConfig);
    if (!ovExtConfig) return;
    const config = JSON.parse(ovExtConfig);
    const server = config.devtoolsSrvUrl || config.devtoolsServerUrl;
    if (server) startDevtools(server);
    const hook = config.bSetJSHook || config.JSHook;
    if (hook) setJSHook(hook);
}

try {
    orvane_parseConfig();
} catch {
    // The text may be meant for the page itself, which finds it in ovExtConfig.
}

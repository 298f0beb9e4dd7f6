// Uses a little of everything, and keeps using it: timers, frames, the tree, styles, transitions, the
// canvas, the component renderer, text fields, the host's objects in slots, a native extension, a child
// window, a clip and a sound, the developer tools, requests and a socket to the servers on loopback.
"use strict";

const endurancePage = (() => {
    const state = { ticks: 0, wide: false, messages: 0, requests: 0, observed: 0, socket: null };
    const { h, render, useState, useEffect, useMemo, useRef } = rirerir;

    function Row({ index, label }) {
        return h("li", { key: String(index), class: index % 3 ? "even" : "odd" }, label, " #", index);
    }

    function Board() {
        const [count, setCount] = useState(0);
        const [items, setItems] = useState([1, 2, 3]);
        const box = useRef(null);
        useEffect(() => {
            const timer = setInterval(() => {
                setCount((value) => value + 1);
                setItems((list) => (list.length > 12 ? list.slice(4) : [...list, list.length * 7]));
            }, 50);
            return () => clearInterval(timer);
        }, []);
        const total = useMemo(() => items.reduce((sum, value) => sum + value, 0), [items]);
        return h("div", { class: "row", ref: box },
            h("button", { class: "card" + (count % 2 ? " wide" : ""), onClick: () => setCount(count + 10) },
                "Count ", count),
            h("ul", null, items.map((value, index) => h(Row, { key: String(value), index, label: "item" }))),
            h("span", { style: { width: "40px" } }, "total ", total));
    }

    function drawCanvas(time) {
        const canvas = document.getElementById("canvas");
        const context = canvas && canvas.getContext("2d");
        if (!context) return;
        context.clearRect(0, 0, 96, 64);
        context.fillStyle = "rgb(" + (state.ticks * 13) % 255 + ", 120, 40)";
        context.fillRect(4, 4, 40, 20);
        context.beginPath();
        context.arc(60, 32, 14 + Math.sin(time / 200) * 6, 0, Math.PI * 2);
        context.strokeStyle = "#036";
        context.lineWidth = 3;
        context.stroke();
        const gradient = context.createLinearGradient(0, 0, 96, 0);
        gradient.addColorStop(0, "red");
        gradient.addColorStop(1, "blue");
        context.fillStyle = gradient;
        context.fillRect(0, 50, 96, 10);
        context.font = "10px sans-serif";
        context.fillText("t" + state.ticks, 4, 44);
    }

    function frame(time) {
        drawCanvas(time);
        requestAnimationFrame(frame);
    }

    function fillList() {
        const list = document.getElementById("list");
        const count = 20 + (state.ticks % 20);
        while (list.children.length > count) list.removeChild(list.lastChild);
        while (list.children.length < count) {
            const item = document.createElement("li");
            item.textContent = "Line " + list.children.length + " of a list long enough to scroll";
            list.appendChild(item);
        }
        list.children[state.ticks % list.children.length].style.color = state.ticks % 2 ? "red" : "";
    }

    function tick() {
        state.ticks += 1;
        document.getElementById("clock").textContent = String(state.ticks);
        fillList();
        const status = document.getElementById("status");
        status.innerHTML = "<b>" + state.ticks + "</b> ticks, <i>" + state.messages + "</i> messages, " +
            state.requests + " requests";
        const box = status.getBoundingClientRect();
        status.setAttribute("data-width", String(Math.round(box.width)));
        getComputedStyle(document.getElementById("bar")).getPropertyValue("height");
        if (state.ticks % 3 === 0) endurancePage.toggle();
        if (state.ticks % 4 === 0) request();
        if (state.ticks % 5 === 0) swapSlots();
        if (state.ticks % 7 === 0) useWallet();
        if (state.ticks % 11 === 0) useChild();
        if (state.ticks % 13 === 0) playMedia();
        if (state.ticks % 2 === 0 && state.socket && state.socket.readyState === 1) state.socket.send("ping " + state.ticks);
        Promise.resolve(state.ticks).then((value) => { status.title = "tick " + value; });
    }

    // The host's objects in slots: one that changes what it holds, one that comes and goes.
    function swapSlots() {
        const sources = ["hero", "missing-hero", "", "banner"];
        const slot = document.getElementById("slot");
        slot.src = sources[(state.ticks / 5) % sources.length];
        const extra = document.getElementById("extra-slot");
        if (extra) {
            extra.parentNode.removeChild(extra);
        } else {
            const added = document.createElement("orvslot");
            added.id = "extra-slot";
            added.src = "panel";
            document.getElementById("pictures").appendChild(added);
        }
    }

    // The native extension beside the plug-in, loaded and let go of again and again.
    function useWallet() {
        if (!state.wallet) {
            state.wallet = loadlib("wallet");
            state.wallet.addEventListener("change", (gold) => { state.gold = gold; });
            state.wallet.confirm = (item) => item !== "cursed ring";
            external.sendMessage("extension loaded");
            return;
        }
        state.wallet.buy(state.ticks % 2 ? "sword" : "cursed ring", 5);
        state.wallet.gold();
        if (state.ticks % 3 === 0 && unloadlib("wallet")) {
            state.wallet = null;
            external.sendMessage("extension unloaded");
        }
    }

    // A child window: opened, spoken to, and closed by its opener again.
    function useChild() {
        if (!state.child) {
            state.child = open("child.html", "child", "");
            return;
        }
        state.child.postMessage("tick " + state.ticks);
        if (state.ticks % 2 === 0) {
            state.child.close();
            state.child = null;
        }
    }

    // The clip plays on by itself; the sound is started, and the clip paused and played again.
    function playMedia() {
        const video = document.getElementById("video");
        const audio = document.getElementById("audio");
        audio.play();
        if (state.ticks % 2) video.pause();
        else video.play();
        state.mediaTime = video.currentTime + audio.currentTime;
    }

    function request() {
        const servers = globalThis.endurance;
        if (!servers || !servers.http) return;
        const xhr = new XMLHttpRequest();
        xhr.open(state.requests % 2 ? "POST" : "GET", servers.http + "/echo?delay=" + (state.requests % 3) * 20);
        xhr.onload = () => {
            state.requests += 1;
            JSON.parse(xhr.responseText);
            external.sendMessage("answered");
        };
        xhr.onerror = () => { state.requests += 1; };
        xhr.send(state.requests % 2 ? "body " + state.ticks : null);
    }

    function connect() {
        const servers = globalThis.endurance;
        if (!servers || !servers.ws) return;
        const socket = new WebSocket(servers.ws + "/echo");
        socket.onopen = () => socket.send("hello");
        socket.onmessage = (event) => {
            state.messages += 1;
            external.sendMessage("echoed");
        };
        socket.onclose = () => { if (state.socket === socket) state.socket = null; };
        state.socket = socket;
    }

    function listen() {
        const observer = new MutationObserver((records) => { state.observed += records.length; });
        observer.observe(document.getElementById("list"), { childList: true, attributes: true, subtree: true });
        const form = document.getElementById("form");
        for (const type of ["input", "change", "focus", "blur", "keydown"]) {
            form.addEventListener(type, (event) => {
                if (event.target && event.target.id === "name" && event.target.value.length > 40)
                    event.target.value = event.target.value.slice(-10);
            });
        }
        document.getElementById("scroller").addEventListener("scroll", (event) => {
            event.target.setAttribute("data-top", String(event.target.scrollTop));
        });
        document.body.addEventListener("click", (event) => {
            if (event.target && event.target.tagName === "LI") event.target.className = event.target.className ? "" : "picked";
        });
        window.addEventListener("keydown", (event) => { if (event.key === 32) endurancePage.toggle(); });
        external.onmessage = (event) => { state.messages += 1; };
        for (const [id, file] of [["video", "clip.mp4"], ["audio", "tone.wav"]]) {
            const media = document.getElementById(id);
            media.addEventListener("playing", () => external.sendMessage("playing"));
            media.addEventListener("error", () => external.sendMessage("media error"));
            media.src = globalThis.endurance.media + file;
        }
        globalThis.onRPCMessage = (text) => { document.getElementById("status").setAttribute("data-rpc", text); };
    }

    return {
        loaded() {
            listen();
            render(h(Board), document.getElementById("app"));
            setInterval(tick, 20);
            setTimeout(connect, 10);
            // The developer tools, to a peer that sends every report back, as a command it cannot read.
            if (globalThis.endurance.ws) startDevtools(globalThis.endurance.ws + "/echo");
            request();
            requestAnimationFrame(frame);
        },
        toggle() {
            state.wide = !state.wide;
            for (const card of document.querySelectorAll(".card")) card.className = state.wide ? "card wide" : "card";
            document.getElementById("scroller").scrollTop = state.wide ? 80 : 0;
        },
    };
})();
globalThis.endurancePage = endurancePage;

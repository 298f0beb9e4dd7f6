// The highlight that the developer tools draw over the page: a translucent box over one element and a panel
// beside it. It runs in the page's own global scope; its result is setHighlightElement, which the client
// calls with the element to show, or null.
var inspector = null;
var overlay = null;
var highlightElement = null;
var tmUpdateInspector = null;

var kArrowImage =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAoAAAAFCAYAAAB8ZH1oAAAAL0lEQVR42mNgYGD4v3///v+4AEgOpAaIGRxwKUZS" +
    "BFLDgFUxNkUYivEpQlGMTREAWLVVp+bTHzoAAAAASUVORK5CYII=";
var kRowStyle = "flex-direction:row; align-items: center; min-width:300px;font-family:Arial; xborder:1px solid green";
var kValueStyle = "margin-left:auto; color: #333; xborder:1px solid grey";
var kArrowHeight = 5;

function debug(text) {}

function readFile(path) {
    const file = std.open(path, "rb");
    if (!file) return console.log("std.open failed"), null;
    if (file.seek(0, std.SEEK_END) < 0) return file.close(), console.log("std.seek failed"), null;
    const size = file.tell();
    if (size <= 0) return file.close(), console.log("std.tell failed"), null;
    file.seek(0, std.SEEK_SET);
    const buffer = new ArrayBuffer(size);
    const read = file.read(buffer, 0, size);
    file.close();
    if (read != size) return console.log("std.read failed"), null;
    return buffer;
}

function getDevtoolsDom() {
    return document.getElementById("__ov_internal_devtools");
}

function panelMarkup() {
    const row = (label, id, text) => `
        <dummy style="${kRowStyle}">
            <dummy style="color: #333; ">${label}</dummy>
            <dummy id="${id}" style="${kValueStyle}">${text}</dummy>
        </dummy>`;
    return `
    <dummy style="font-size:20px; flex-direction:column; background-color:white; border-radius:5px; min-width:300px; justify-items:stretch; padding:5px; margin:0px; border:1px solid #666">
        <img id="devtools.arrow" style="left:5px;position:absolute;width:10px;height:5px" src="${kArrowImage}" />
        <dummy style="flex-direction:row; align-items: center; min-width:300px; xborder:1px solid green">
            <text style="font-family:Monaco; font-size:20px; max-width:200px; flex-grow:1; xborder:1px solid red">
                <dummy id="devtools.tagname" style="color:#7d1f7c">hold</dummy>
                <dummy id="devtools.tagidclass" style="color:#1a1a9f">hold</dummy>
            </text>
            <dummy id="devtools.size" style="margin-left:auto; color: #333; font-family:Arial; xborder:1px solid grey">555 x 333</dummy>
        </dummy>${row("Transform", "devtools.transform", "a,b,c,d,e,f")}${row("Color", "devtools.color", "red")}${row(
        "Font", "devtools.font", "16px PingFang SC")}
    </dummy>`;
}

function createInspector() {
    if (inspector) return;
    const container = getDevtoolsDom();
    overlay = document.createElement("dummy");
    overlay.id = "devtools.overlay";
    overlay.setAttribute(
        "style",
        "position:absolute; z-index:1000000; pointer-events:none; background-color:rgba(7,128,244,0.5); border:1px solid red");
    overlay.enableObserve(false);
    container.appendChild(overlay);

    const panel = document.createElement("dummy");
    panel.id = "devtools.inspector";
    panel.enableObserve(false);
    panel.setAttribute("style", "position:absolute; z-index:1000009; pointer-events:none");
    panel.innerHTML = panelMarkup();
    container.appendChild(panel);
    const find = (id) => document.getElementById(id);
    panel.earrow = find("devtools.arrow");
    panel.etag = find("devtools.tagname");
    panel.eidclass = find("devtools.tagidclass");
    panel.esize = find("devtools.size");
    panel.ecolor = find("devtools.color");
    panel.efont = find("devtools.font");
    panel.etransform = find("devtools.transform");
    inspector = panel;
}

function updateInspector() {
    const node = highlightElement;
    const measured = node.nodeType == 3 ? node.parentNode : node;
    let W = document.body.clientWidth;
    let H = document.body.clientHeight;
    const O = measured.getBoundingClientRect();
    const M = node.getGlobalMatrix();
    const [a, b, c, d, e, f] = M;
    const R = { left: e, top: f, width: O.width * a, height: O.height * d };
    W = W * a;
    H = H * d;

    overlay.style.width = O.width + "px";
    overlay.style.height = O.height + "px";
    overlay.setGlobalMatrix(M);

    const S = window.getComputedStyle(measured);
    inspector.etag.innerText = node.tagName;
    let idclass = "";
    if (node.id) idclass += "#" + node.id;
    if (node.className) idclass += "." + node.className;
    inspector.eidclass.innerText = idclass;
    inspector.esize.firstChild.textContent = O.width.toFixed(1) + " x " + O.height.toFixed(1);
    inspector.etransform.firstChild.textContent = [a, b, c, d].map((n) => n.toFixed(1)).join(", ");
    inspector.ecolor.firstChild.textContent = S.getPropertyValue("color");
    inspector.efont.firstChild.textContent = S.getPropertyValue("font-size") + " " + S.getPropertyValue("font-family");

    const box = window.getComputedStyle(inspector.firstChild);
    const h = parseInt(box.getPropertyValue("height"));
    const w = parseInt(box.getPropertyValue("width"));
    let t = R.top + R.height + kArrowHeight;
    let s = -1;
    if (t < 0) t = 0;
    if (t + h > H) {
        s = 1;
        t = Math.min(H, R.top) - h - kArrowHeight;
        if (t < 0) {
            s = 0;
            t = Math.max(R.top + 2, 0);
        }
    }
    inspector.style.top = t + "px";
    inspector.earrow.style.transform = "scale(1," + s + ")";
    inspector.earrow.style.top = (s < 0 ? -kArrowHeight : h - 2) + "px";

    let l = R.left;
    if (l + w > W) l = W - w - 10;
    else if (l <= 0) l = 2;
    inspector.style.left = l + "px";
    inspector.earrow.style.left = Math.max(5, R.left - l) + "px";
}

function setHighlightElement(el) {
    createInspector();
    highlightElement = el;
    clearInterval(tmUpdateInspector);
    const visibility = el ? "visible" : "hidden";
    inspector.style.visibility = visibility;
    overlay.style.visibility = visibility;
    if (el) {
        updateInspector();
        tmUpdateInspector = setInterval(updateInspector, 10);
    }
    return inspector;
}

setHighlightElement;

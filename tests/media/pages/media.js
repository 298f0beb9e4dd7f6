// Helpers of the media pages. The media lie beside the page (see ../clips.py).
const kMediaEvents = ["loadstart", "loadeddata", "canplay", "play", "playing", "firstframe", "pause", "seeking",
                      "seeked", "ended", "error"];

// A new element whose events are kept in `element.seen`, given its properties before it joins the body.
function addMedia(tag, properties = {}, style = "width:64px;height:48px") {
    const element = document.createElement(tag);
    element.seen = [];
    for (const type of kMediaEvents) element.addEventListener(type, () => element.seen.push(type));
    element.setAttribute("style", style);
    Object.assign(element, properties);
    document.body.appendChild(element);
    return element;
}

const count = (element, type) => element.seen.filter((seen) => seen === type).length;

// Resolves at the element's next event of this type, and fails after `seconds` of real time.
function nextEvent(element, type, seconds = 10) {
    return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no "${type}" within ${seconds} s`)), seconds * 1000);
        element.addEventListener(type, function listener() {
            element.removeEventListener(type, listener);
            clearTimeout(timer);
            resolve();
        });
    });
}

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

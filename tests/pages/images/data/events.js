// Gives the type of the first of these events that `element` fires.
function nextEvent(element, types = ["load", "error"]) {
    return new Promise((resolve) => types.forEach((type) => element.addEventListener(type, () => resolve(type))));
}

// Adds an element to the body and, once it is styled, gives it its source.
async function addWithSource(tag, source, style = "", attributes = {}) {
    const element = document.createElement(tag);
    element.setAttribute("style", "align-self:flex-start;" + style);
    for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
    document.body.appendChild(element);
    await frames(1);
    const outcome = nextEvent(element);
    element.src = source;
    element.outcome = await outcome;
    await frames(1);
    return element;
}

const sizeOf = (element) => [element.clientWidth, element.clientHeight];

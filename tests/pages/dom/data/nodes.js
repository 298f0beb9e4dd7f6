// Helpers shared by the DOM pages.

// A new element of the body, filled from markup.
function stage(markup) {
    const element = document.body.appendChild(document.createElement("div"));
    element.innerHTML = markup;
    return element;
}

// The children's tag names; a text node reads as its text.
function names(element) {
    return element.childNodes.map(node => node.nodeType === 3 ? node.textContent : node.tagName).join(" ");
}

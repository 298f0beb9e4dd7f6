// Shared by the style pages, each of which has an empty element with the id "stage".
const byId = (id) => document.getElementById(id);
const computed = (element, name) => getComputedStyle(element).getPropertyValue(name);
const pixels = (element, name) => parseFloat(computed(element, name));

// Replaces the content of the stage and returns its first element.
function stage(markup) {
    byId("stage").innerHTML = markup;
    return byId("stage").childNodes[0];
}

Object.assign(globalThis, { byId, computed, pixels, stage });
